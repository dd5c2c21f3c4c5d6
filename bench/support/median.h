#pragma once
// The middle of a set of timings: what the machine's other work (it is shared) moves least.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace tessaly::bench {

inline double median(std::vector<double> v) {
  if (v.empty()) return 0;
  const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
  std::nth_element(v.begin(), mid, v.end());
  return *mid;
}

}  // namespace tessaly::bench
