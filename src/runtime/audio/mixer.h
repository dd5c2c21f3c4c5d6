#pragma once
// The 32 numbered channels and what plays on them, on a clock counted in output frames.
// A real device asks render() for samples; the null device calls it without a buffer, so
// the same bookkeeping (what plays where, at what level, when it ends) runs in tests on the
// virtual clock. Not thread-safe by itself: the owner serialises access.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/mp3_stream.h"
#include "runtime/audio/sound.h"

namespace rt {

inline constexpr int kAudioChannelCount = 32;  // channels are numbered 1 … 32

// A channel that stopped playing: it ran to its end (`completed`), or was stopped or faded out.
struct MixerEnd {
  int channel = 0;
  std::uint64_t id = 0;
  bool completed = false;
  std::int64_t at = 0;  // mixer clock of the end
};

class Mixer {
 public:
  // What to start on a channel: a sound in memory (samples or mp3 bytes) or a stream (exactly
  // one of the two).
  struct Source {
    std::string name;
    std::shared_ptr<const Sound> sound;
    std::unique_ptr<Mp3Stream> stream;
  };

  // Starts `source` on `channel`, replacing (and ending) whatever played there. `loops` more
  // passes after the first (-1: endless); the level rises from 0 over `fadeInFrames`.
  void start(int channel, std::uint64_t id, Source source, int loops, std::int64_t fadeInFrames);
  void stop(int channel);
  // Lowers the level to 0 over `frames` from where it stands, then stops; 0 stops at once.
  void fadeOut(int channel, std::int64_t frames);
  void setVolume(int channel, double volume) { slot(channel).volume = volume; }
  double volume(int channel) const { return slot(channel).volume; }

  bool active(int channel) const { return slot(channel).voice.id != 0; }
  std::uint64_t playId(int channel) const { return slot(channel).voice.id; }
  const std::string& name(int channel) const { return slot(channel).voice.name; }
  bool fading(int channel) const { return slot(channel).voice.stopAtEnvelopeEnd; }
  // Volume × the fade envelope now; 0 when nothing plays.
  double gain(int channel) const;
  // Mixer clock at which the channel will stop by itself (end of a fade or of its last
  // pass), or -1 when it plays on without end or nothing plays.
  std::int64_t endsAt(int channel) const;

  // Moves the clock by `frames`. With `out` (interleaved stereo floats, `frames` long) the
  // channels are decoded and mixed into it; without, they only advance.
  void render(float* out, std::int64_t frames);
  std::int64_t clock() const { return clock_; }

  // Ends since the last call, in the order they happened.
  std::vector<MixerEnd> takeEnds();

 private:
  struct Voice {
    std::uint64_t id = 0;  // 0: the channel is free
    std::string name;
    std::shared_ptr<const Sound> sound;
    // The stream played, or the decoder of this pass of a sound kept as mp3.
    std::unique_ptr<Mp3Stream> stream;
    std::int64_t length = 0;  // frames per pass
    std::int64_t position = 0;
    int loops = 0;
    double envelopeFrom = 1, envelopeTo = 1;
    std::int64_t envelopeStart = 0, envelopeLength = 0;
    bool stopAtEnvelopeEnd = false;
    double envelope(std::int64_t at) const;
  };
  struct Slot {
    double volume = 1;
    Voice voice;
  };

  Slot& slot(int channel) { return slots_[static_cast<std::size_t>(channel - 1)]; }
  const Slot& slot(int channel) const { return slots_[static_cast<std::size_t>(channel - 1)]; }
  void end(int channel, bool completed, std::int64_t at);
  // Plays up to `frames` of one channel from the clock; true when it ended, after `played`
  // frames, by running out (`completed`) or at the end of a fade-out.
  bool advance(Slot& s, float* out, std::int64_t frames, std::int64_t& played, bool& completed);
  // Decodes and adds `frames` of the voice at its position; the frames it had.
  std::int64_t mixFrames(Slot& s, float* out, std::int64_t frames, std::int64_t startClock);
  // Opens a decoder over the voice's mp3 bytes, at its position; false when none opens.
  bool openDecoder(Voice& v);

  std::array<Slot, kAudioChannelCount> slots_;
  std::int64_t clock_ = 0;
  std::vector<MixerEnd> ends_;
  std::vector<std::int16_t> scratch_;
};

}  // namespace rt
