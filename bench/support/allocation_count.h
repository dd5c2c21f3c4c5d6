#pragma once
// Counts the heap allocations of a stretch of code: the C++ heap and SDL's own (SDL allocates
// its surfaces and buffers through the functions it is given, set here before it starts).
#include <cstddef>

namespace tessaly::bench {

struct Allocations {
  std::size_t count = 0;
  std::size_t bytes = 0;
};

// Counts from construction until stop() (one at a time).
class CountAllocations {
 public:
  CountAllocations();
  ~CountAllocations();
  CountAllocations(const CountAllocations&) = delete;
  CountAllocations& operator=(const CountAllocations&) = delete;
  Allocations stop();
};

}  // namespace tessaly::bench
