/*
 * Passes interleaved frames from one writer thread to one reader thread through a fixed array.
 * Each side stores only its own counter, with release after copying, and loads the other's with
 * acquire, so the samples are visible before the count that announces them. The difference of the
 * counters is the fill, and their low bits give the place in the array.
 */
#include "runtime/audio/sample_ring.h"

#include <algorithm>
#include <bit>

namespace rt {

// A power of two lets a mask stand in for the modulo: 1000 frames become 1024, and 0 becomes 1.
SampleRing::SampleRing(std::size_t frames, int channels)
    : capacity_(std::bit_ceil(std::max<std::size_t>(frames, 1))), channels_(static_cast<std::size_t>(channels)) {
  samples_.resize(capacity_ * channels_);
}

std::size_t SampleRing::write(const float* in, std::size_t frames) {
  const std::uint64_t w = written_.load(std::memory_order_relaxed);
  const std::uint64_t r = read_.load(std::memory_order_acquire);
  const std::size_t n = std::min<std::size_t>(frames, capacity_ - static_cast<std::size_t>(w - r));
  for (std::size_t i = 0; i < n;) {  // at most two pieces: up to the end, then from the start
    const std::size_t at = static_cast<std::size_t>((w + i) & (capacity_ - 1));
    const std::size_t piece = std::min(n - i, capacity_ - at);
    std::copy_n(in + i * channels_, piece * channels_, samples_.data() + at * channels_);
    i += piece;
  }
  written_.store(w + n, std::memory_order_release);
  return n;
}

std::size_t SampleRing::read(float* out, std::size_t frames) {
  const std::uint64_t r = read_.load(std::memory_order_relaxed);
  const std::uint64_t w = written_.load(std::memory_order_acquire);
  const std::size_t n = std::min<std::size_t>(frames, static_cast<std::size_t>(w - r));
  for (std::size_t i = 0; i < n;) {
    const std::size_t at = static_cast<std::size_t>((r + i) & (capacity_ - 1));
    const std::size_t piece = std::min(n - i, capacity_ - at);
    std::copy_n(samples_.data() + at * channels_, piece * channels_, out + i * channels_);
    i += piece;
  }
  // Space is given back only after the copy, or the writer could overwrite frames still being
  // read.
  read_.store(r + n, std::memory_order_release);
  return n;
}

std::size_t SampleRing::buffered() const {
  return static_cast<std::size_t>(written_.load(std::memory_order_acquire) - read_.load(std::memory_order_acquire));
}

}  // namespace rt
