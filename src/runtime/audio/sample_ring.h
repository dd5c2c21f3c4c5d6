#pragma once
// Mixed output waiting for the audio device: one writer (the feeder) and one reader (the
// device's callback), with no lock between them, so the callback never waits on anything.
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace rt {

class SampleRing {
 public:
  // Room for at least `frames` interleaved frames of `channels` samples.
  SampleRing(std::size_t frames, int channels);

  // Writer side: frames that fit without overwriting unread ones; the frames taken.
  std::size_t write(const float* in, std::size_t frames);
  // Reader side: up to `frames` of what was written, oldest first; the frames given.
  std::size_t read(float* out, std::size_t frames);
  // Frames written and not yet read (exact for either side about itself).
  std::size_t buffered() const;
  std::size_t capacity() const { return capacity_; }

 private:
  std::vector<float> samples_;
  std::size_t capacity_;  // frames, a power of two
  std::size_t channels_;
  // Frame counters that only grow; positions are taken modulo the capacity.
  alignas(64) std::atomic<std::uint64_t> written_{0};
  alignas(64) std::atomic<std::uint64_t> read_{0};
};

}  // namespace rt
