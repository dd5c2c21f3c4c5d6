#pragma once
// A headless game for the screen benchmarks: its own runtime on a scratch documents folder,
// offline, with the records as a fresh start leaves them. Removed with the object.
#include <filesystem>
#include <optional>
#include <string>

#include "runtime/runtime.h"

namespace tessaly::bench {

class BenchGame {
 public:
  BenchGame(int width, int height, std::uint64_t seed = 0);
  ~BenchGame();
  BenchGame(const BenchGame&) = delete;
  BenchGame& operator=(const BenchGame&) = delete;
  // Drops every timer, transition and displayed object, as between two builds of a screen.
  static void clear();

 private:
  std::filesystem::path documents_;
  std::optional<rt::Runtime> runtime_;
};

}  // namespace tessaly::bench
