#pragma once
// Audio: 32 numbered channels (1 … 32), each with its own volume. Effects are kept as their
// mp3 bytes and each play decodes them as it is mixed; music is streamed from its file while
// it plays, so several tracks can play (and cross-fade) at once for the cost of their
// decoders. Completion callbacks run on the loop, at the start of a frame, never on the audio
// thread.
//
// With a device, a feeder thread mixes (and so decodes) a few tens of milliseconds ahead
// into a lock-free ring; the device's callback only copies out of that ring, so it never
// decodes, never takes the lock the loop's calls take, and a slow frame of the loop does
// not starve it.
//
// Headless runs use the null device: nothing is heard, but the channels keep the same
// bookkeeping on the loop's clock (a sound ends when its decoded length has passed), so
// tests can ask what plays on which channel at what level.
//
// Failures are not thrown: the call returns null or 0 and lastError() says why.
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <unordered_map>

#include "runtime/audio/mixer.h"
#include "runtime/audio/sample_ring.h"
#include "runtime/core/clock.h"
#include "runtime/core/files.h"

namespace rt {

class Loop;
class SdlOutput;

class Audio {
 public:
  static constexpr int kChannels = kAudioChannelCount;

  struct Completion {
    int channel = 0;
    std::string name;
    bool completed = false;  // false when stopped or faded out before its end
  };
  using OnComplete = std::function<void(const Completion&)>;

  struct Play {
    int channel = 0;  // 0: the lowest free channel from `first` to `last`
    int first = 1, last = kChannels;
    int loops = 0;  // more passes after the first; -1 endless
    Millis fadeIn = 0;
    OnComplete onComplete;
  };

  enum class Device {
    Null,      // nothing is mixed: the channels follow the loop's clock (headless runs)
    Platform,  // the platform's audio output (falls back to Null without one)
    Pulled,    // mixed ahead like Platform, read through pull() by the owner (tests)
  };

  Audio(Loop& loop, const Files& files, Device device);
  ~Audio();
  Audio(const Audio&) = delete;
  Audio& operator=(const Audio&) = delete;

  // An effect from the resources ("sounds/click.mp3"): its bytes, read once and shared by
  // every play, and its length; null when the file is missing or not mp3.
  std::shared_ptr<const Sound> loadSound(std::string_view name);
  // Starts an effect; the channel it plays on, or 0 when none is free or the call is wrong.
  int play(const std::shared_ptr<const Sound>& sound, Play how);
  // Starts a file from the resources streamed; the channel, or 0.
  int playStream(std::string_view name, Play how);

  void stop(int channel);
  void stopAll();
  // Lowers the channel to silence over `ms` and stops it; it stays busy until then.
  void fadeOut(int channel, Millis ms);
  void setVolume(int channel, double volume);
  double volume(int channel) const;

  bool active(int channel) const;
  // The lowest channel from `first` to `last` with nothing playing, or 0.
  int findFreeChannel(int first = 1, int last = kChannels) const;
  // What plays on the channel (the name it was loaded or opened by), or "".
  std::string playing(int channel) const;
  // The level heard from the channel now: its volume × any fade; 0 when silent.
  double gain(int channel) const;

  bool nullDevice() const { return !ring_; }
  // What the device's callback does: takes up to `frames` of mixed stereo output from the
  // ring (never waiting); the frames it had. Only the one device thread may call it.
  std::size_t pull(float* out, std::size_t frames);
  const std::string& lastError() const { return error_; }

  // Runs the callbacks of channels that ended; the runtime calls it at every frame.
  void frame();

 private:
  struct Pending {
    std::string name;
    OnComplete onComplete;
  };
  static bool valid(int channel) { return channel >= 1 && channel <= kChannels; }
  int choose(const Play& how);
  int start(Mixer::Source source, Play how);
  // Null device: brings the channels up to the loop's clock. Called with the lock held.
  void catchUp() const;
  // Null device: wakes the loop when the next channel ends, so its callback is on time.
  void scheduleNextEnd();
  // Feeder thread: keeps the ring filled ahead of the device.
  void feed();
  void startFeeder();
  void mixNow(float* out, std::size_t frames);  // the device's callback, in a build without threads

  Loop& loop_;
  const Files& files_;
  // Guards the mixer between the loop's calls and the feeder; the device never takes it.
  mutable std::mutex mutex_;
  mutable Mixer mixer_;
  std::unique_ptr<SampleRing> ring_;  // absent on the null device
  std::thread feeder_;
  std::condition_variable feederWake_;
  bool stopFeeder_ = false;  // guarded by mutex_
  std::unique_ptr<SdlOutput> output_;
  std::unordered_map<std::uint64_t, Pending> pending_;
  std::uint64_t nextId_ = 1;
  TimerId wake_;
  Millis wakeAt_ = -1;
  std::string error_;
};

}  // namespace rt
