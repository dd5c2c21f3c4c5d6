#pragma once
// An effect decoded whole: interleaved stereo 16-bit samples at the mixer's rate. A sound
// loaded from a file may still be decoding on the audio's worker thread: whatever needs its
// samples (or its length) waits for them, so loading all the effects costs the start nothing.
#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

inline constexpr int kAudioRate = 44100;  // frames per second of everything the mixer plays
inline constexpr int kAudioChannels = 2;  // samples per frame (stereo)

class Sound {
 public:
  using Samples = std::vector<std::int16_t>;
  Sound(std::string soundName, Samples ready) : name(std::move(soundName)), ready_(std::move(ready)) {}
  Sound(std::string soundName, std::shared_future<Samples> decoding)
      : name(std::move(soundName)), decoding_(std::move(decoding)) {}

  std::string name;
  const Samples& samples() const { return decoding_.valid() ? decoding_.get() : ready_; }
  std::int64_t frames() const { return static_cast<std::int64_t>(samples().size() / kAudioChannels); }

 private:
  Samples ready_;
  std::shared_future<Samples> decoding_;
};

using SoundRef = std::shared_ptr<const Sound>;

}  // namespace rt
