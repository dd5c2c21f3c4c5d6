#pragma once
// The one seedable random generator of the program (uniform). A seed gives the same game with
// every standard library: the engine's output is fixed by the standard, and the draws from it
// are made here, the way GCC's libstdc++ makes them from a 64-bit engine (a distribution of
// the standard library is free to draw differently, and libc++'s, the browser edition's, does).
#include <cstdint>
#include <random>
#include <utility>
#include <vector>

namespace rt {

class Random {
 public:
  void seed(std::uint64_t s) { engine_.seed(s); }
  // Uniform in [0, 1).
  double unit();
  // Uniform whole number in [lo, hi] (inclusive); hi < lo gives lo.
  long long between(long long lo, long long hi);
  // Uniform in [0, range), range ≥ 1: Lemire's nearly divisionless method.
  std::uint64_t below(std::uint64_t range);
  // A uniform permutation, drawn as std::shuffle draws it in libstdc++ (two positions from one
  // draw while the engine's range allows).
  template <class T>
  void shuffle(std::vector<T>& items);
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_{5489u};
};

template <class T>
void Random::shuffle(std::vector<T>& items) {
  const std::uint64_t n = items.size();
  if (n == 0) return;
  if (UINT64_MAX / n >= n) {
    std::uint64_t i = 1;
    if (n % 2 == 0) {
      std::swap(items[i], items[below(2)]);
      ++i;
    }
    while (i != n) {
      const std::uint64_t range = i + 1;
      const std::uint64_t both = below(range * (range + 1));
      std::swap(items[i], items[both / (range + 1)]);
      ++i;
      std::swap(items[i], items[both % (range + 1)]);
      ++i;
    }
    return;
  }
  for (std::uint64_t i = 1; i < n; ++i) std::swap(items[i], items[below(i + 1)]);
}

}  // namespace rt
