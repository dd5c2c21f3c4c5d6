#pragma once
// A sound the mixer plays from memory, at the mixer's rate in stereo. Either its samples
// (speech, sounds made in code), or, for an effect loaded from a file, the file's mp3 bytes:
// each play decodes its own pass from them as it is mixed, so an effect holds about its
// file's size instead of its decoded length, and all plays share the one copy.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace rt {

inline constexpr int kAudioRate = 44100;  // frames per second of everything the mixer plays
inline constexpr int kAudioChannels = 2;  // samples per frame (stereo)

using Mp3Bytes = std::string;  // a whole mp3 file, as read

class Sound {
 public:
  using Samples = std::vector<std::int16_t>;
  // Interleaved stereo 16-bit samples.
  Sound(std::string soundName, Samples samples)
      : name(std::move(soundName)),
        samples_(std::move(samples)),
        frames_(static_cast<std::int64_t>(samples_.size() / kAudioChannels)) {}
  // An mp3 file's bytes and the frames its decoding gives.
  Sound(std::string soundName, std::shared_ptr<const Mp3Bytes> mp3, std::int64_t frames)
      : name(std::move(soundName)), mp3_(std::move(mp3)), frames_(frames) {}

  std::string name;
  // Empty for a sound kept as mp3.
  const Samples& samples() const { return samples_; }
  // Null for a sound of samples.
  const std::shared_ptr<const Mp3Bytes>& mp3() const { return mp3_; }
  std::int64_t frames() const { return frames_; }

 private:
  Samples samples_;
  std::shared_ptr<const Mp3Bytes> mp3_;
  std::int64_t frames_ = 0;
};

using SoundRef = std::shared_ptr<const Sound>;

}  // namespace rt
