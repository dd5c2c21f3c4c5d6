#pragma once
// An effect decoded whole: interleaved stereo 16-bit samples at the mixer's rate.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace rt {

inline constexpr int kAudioRate = 44100;  // frames per second of everything the mixer plays
inline constexpr int kAudioChannels = 2;  // samples per frame (stereo)

struct Sound {
  std::string name;
  std::vector<std::int16_t> samples;
  std::int64_t frames() const { return static_cast<std::int64_t>(samples.size() / kAudioChannels); }
};

using SoundRef = std::shared_ptr<const Sound>;

}  // namespace rt
