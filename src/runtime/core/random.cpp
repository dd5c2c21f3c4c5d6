/*
 * Turns raw 64-bit engine draws into fractions and evenly spread whole numbers, with between()
 * building on below().
 */
#include "runtime/core/random.h"

#include <cmath>
#include <limits>

namespace rt {

namespace {
__extension__ typedef unsigned __int128 Wide;  // twice the engine's width, for the product
}  // namespace

double Random::unit() {
  // One draw over 2^64, kept below 1 where rounding would reach it.
  const double drawn = static_cast<double>(engine_()) / 18446744073709551616.0;
  return drawn < 1.0 ? drawn : std::nextafter(1.0, 0.0);
}

std::uint64_t Random::below(std::uint64_t range) {
  Wide product = static_cast<Wide>(engine_()) * range;
  auto low = static_cast<std::uint64_t>(product);
  // A range of 0 never enters here, so the modulo is skipped and the result is 0.
  if (low < range) {
    // Unsigned wraparound makes this 2^64 mod range, 6 for a range of 10; redrawing lows under it
    // removes the bias.
    const std::uint64_t threshold = -range % range;
    while (low < threshold) {
      product = static_cast<Wide>(engine_()) * range;
      low = static_cast<std::uint64_t>(product);
    }
  }
  return static_cast<std::uint64_t>(product >> 64);
}

long long Random::between(long long lo, long long hi) {
  if (hi <= lo) return lo;
  const std::uint64_t span = static_cast<std::uint64_t>(hi) - static_cast<std::uint64_t>(lo);
  // For the full span, span + 1 would wrap to 0, so the raw draw is the offset.
  const std::uint64_t offset = span == std::numeric_limits<std::uint64_t>::max() ? engine_() : below(span + 1);
  return static_cast<long long>(static_cast<std::uint64_t>(lo) + offset);
}

}  // namespace rt
