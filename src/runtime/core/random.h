#pragma once
// The one seedable random generator of the program (uniform).
#include <cstdint>
#include <random>

namespace rt {

class Random {
 public:
  void seed(std::uint64_t s) { engine_.seed(s); }
  // Uniform in [0, 1).
  double unit() { return std::uniform_real_distribution<double>(0.0, 1.0)(engine_); }
  // Uniform whole number in [lo, hi] (inclusive); hi < lo gives lo.
  long long between(long long lo, long long hi) {
    if (hi <= lo) return lo;
    return std::uniform_int_distribution<long long>(lo, hi)(engine_);
  }
  std::mt19937_64& engine() { return engine_; }

 private:
  std::mt19937_64 engine_{5489u};
};

}  // namespace rt
