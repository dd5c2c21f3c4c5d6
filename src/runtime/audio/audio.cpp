#include "runtime/audio/audio.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <vector>

#include "runtime/audio/mp3_stream.h"
#include "runtime/audio/sdl_output.h"
#include "runtime/core/loop.h"
#include "runtime/core/threads.h"

namespace rt {

namespace {

// The feeder stays this far ahead of the device (≈ 35 ms) and looks in every 5 ms: more than
// the device takes at a time (512 frames), and short enough to keep effects on their frame.
constexpr std::int64_t kFeedAhead = 1536;
constexpr std::int64_t kFeedChunk = 256;
constexpr auto kFeedInterval = std::chrono::milliseconds(5);

std::int64_t framesFor(Millis ms) {
  return static_cast<std::int64_t>(std::llround(std::max(ms, 0.0) * kAudioRate / 1000.0));
}

}  // namespace

Audio::Audio(Loop& loop, const Files& files, Device device) : loop_(loop), files_(files) {
  if (device != Device::Null) {
    ring_ = std::make_unique<SampleRing>(2 * kFeedAhead, kAudioChannels);
    if (device == Device::Platform) {
      output_ = SdlOutput::open(
          [this](float* out, int frames) {
            // Without threads the device asks on the loop's own thread, between frames: the
            // mix is made there and then, as the feeder would have made it.
            if constexpr (!kHaveThreads) return mixNow(out, static_cast<std::size_t>(frames));
            const std::size_t got = pull(out, static_cast<std::size_t>(frames));
            // Late (the feeder was held up): silence rather than a wait.
            std::fill(out + got * kAudioChannels, out + static_cast<std::size_t>(frames) * kAudioChannels, 0.0f);
          },
          error_);
      // Without a device the game plays on silently, with the null device's bookkeeping.
      if (!output_) ring_.reset();
    }
    if (ring_ && kHaveThreads) startFeeder();
  }
  loop_.addFrameHook([this] { frame(); });
}

Audio::~Audio() {
  output_.reset();  // the audio thread stops before the feeder and the channels go
  if (feeder_.joinable()) {
    {
      std::lock_guard lock(mutex_);
      stopFeeder_ = true;
    }
    feederWake_.notify_one();
    feeder_.join();
  }
  if (wake_.valid()) loop_.cancel(wake_);
}

std::size_t Audio::pull(float* out, std::size_t frames) { return ring_ ? ring_->read(out, frames) : 0; }

void Audio::startFeeder() {
  feeder_ = std::thread([this] { feed(); });
}

void Audio::mixNow(float* out, std::size_t frames) {
  std::lock_guard lock(mutex_);
  mixer_.render(out, static_cast<std::int64_t>(frames));
  for (float* v = out; v != out + frames * kAudioChannels; ++v) *v = std::clamp(*v, -1.0f, 1.0f);
}

void Audio::feed() {
  std::vector<float> chunk(static_cast<std::size_t>(kFeedChunk) * kAudioChannels);
  std::unique_lock lock(mutex_);
  while (!stopFeeder_) {
    // Fill up to the lead in chunks, letting the loop's calls in between chunks.
    while (ring_->buffered() < static_cast<std::size_t>(kFeedAhead) && !stopFeeder_) {
      mixer_.render(chunk.data(), kFeedChunk);
      for (float& v : chunk) v = std::clamp(v, -1.0f, 1.0f);
      lock.unlock();
      const float* at = chunk.data();
      std::size_t left = kFeedChunk;
      // The ring has room for the lead and more, so this only spins if the device stalls.
      while (left > 0) {
        const std::size_t took = ring_->write(at, left);
        at += took * kAudioChannels;
        left -= took;
        if (left > 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
      lock.lock();
    }
    feederWake_.wait_for(lock, kFeedInterval);
  }
}

std::shared_ptr<const Sound> Audio::loadSound(std::string_view name) {
  const auto path = files_.pathFor(name, Folder::Resources);
  if (!path) {
    error_ = "audio: not a resource name: " + std::string(name);
    return nullptr;
  }
  auto bytes = readWholeFile(*path);
  if (!bytes) {
    error_ = "audio: cannot read " + path->string();
    return nullptr;
  }
  // Kept as read: each play decodes its own pass from the bytes as it is mixed. The scan
  // reads only the frames' headers, in memory, for the exact length the channels' bookkeeping
  // needs; it also refuses what is not mp3 now rather than at its first play.
  auto mp3 = std::make_shared<const Mp3Bytes>(std::move(*bytes));
  const auto scanned = Mp3Stream::open(mp3, path->string(), error_, true);
  if (!scanned) return nullptr;
  return std::make_shared<Sound>(std::string(name), std::move(mp3), scanned->frames());
}

int Audio::play(const std::shared_ptr<const Sound>& sound, Play how) {
  if (!sound || sound->frames() == 0) {
    error_ = "audio: no sound to play";
    return 0;
  }
  Mixer::Source source;
  source.name = sound->name;
  source.sound = sound;
  return start(std::move(source), std::move(how));
}

int Audio::playStream(std::string_view name, Play how) {
  const auto path = files_.pathFor(name, Folder::Resources);
  if (!path) {
    error_ = "audio: not a resource name: " + std::string(name);
    return 0;
  }
  Mixer::Source source;
  source.name = std::string(name);
  // Only the null device needs the exact length (to end the track on the loop's clock); a
  // device plays until the file runs out, so nothing is scanned.
  source.stream = Mp3Stream::open(*path, error_, nullDevice());
  if (!source.stream) return 0;
  return start(std::move(source), std::move(how));
}

int Audio::choose(const Play& how) {
  if (how.channel != 0) {
    if (valid(how.channel)) return how.channel;
    error_ = "audio: no channel " + std::to_string(how.channel);
    return 0;
  }
  const int channel = findFreeChannel(how.first, how.last);
  if (channel == 0) {
    error_ = "audio: no free channel from " + std::to_string(how.first) + " to " + std::to_string(how.last);
  }
  return channel;
}

int Audio::start(Mixer::Source source, Play how) {
  const int channel = choose(how);
  if (channel == 0) return 0;
  const std::uint64_t id = nextId_++;
  if (how.onComplete) pending_[id] = {source.name, std::move(how.onComplete)};
  {
    std::lock_guard lock(mutex_);
    catchUp();
    // A channel named explicitly is taken over: what played there ends.
    mixer_.start(channel, id, std::move(source), how.loops, framesFor(how.fadeIn));
  }
  scheduleNextEnd();
  return channel;
}

void Audio::stop(int channel) {
  if (!valid(channel)) return;
  {
    std::lock_guard lock(mutex_);
    catchUp();
    mixer_.stop(channel);
  }
  scheduleNextEnd();
}

void Audio::stopAll() {
  {
    std::lock_guard lock(mutex_);
    catchUp();
    for (int channel = 1; channel <= kChannels; ++channel) mixer_.stop(channel);
  }
  scheduleNextEnd();
}

void Audio::fadeOut(int channel, Millis ms) {
  if (!valid(channel)) return;
  {
    std::lock_guard lock(mutex_);
    catchUp();
    mixer_.fadeOut(channel, framesFor(ms));
  }
  scheduleNextEnd();
}

void Audio::setVolume(int channel, double volume) {
  if (!valid(channel)) return;
  std::lock_guard lock(mutex_);
  mixer_.setVolume(channel, std::clamp(volume, 0.0, 1.0));
}

double Audio::volume(int channel) const {
  if (!valid(channel)) return 0;
  std::lock_guard lock(mutex_);
  return mixer_.volume(channel);
}

bool Audio::active(int channel) const {
  if (!valid(channel)) return false;
  std::lock_guard lock(mutex_);
  catchUp();
  return mixer_.active(channel);
}

int Audio::findFreeChannel(int first, int last) const {
  std::lock_guard lock(mutex_);
  catchUp();
  for (int channel = std::max(first, 1); channel <= std::min(last, kChannels); ++channel) {
    if (!mixer_.active(channel)) return channel;
  }
  return 0;
}

std::string Audio::playing(int channel) const {
  if (!valid(channel)) return {};
  std::lock_guard lock(mutex_);
  catchUp();
  return mixer_.name(channel);
}

double Audio::gain(int channel) const {
  if (!valid(channel)) return 0;
  std::lock_guard lock(mutex_);
  catchUp();
  return mixer_.gain(channel);
}

void Audio::catchUp() const {
  if (ring_) return;  // the feeder moves the mixer's clock itself
  const std::int64_t target = framesFor(loop_.now());
  if (target > mixer_.clock()) mixer_.render(nullptr, target - mixer_.clock());
}

void Audio::scheduleNextEnd() {
  if (ring_) return;
  std::int64_t next = -1;
  {
    std::lock_guard lock(mutex_);
    for (int channel = 1; channel <= kChannels; ++channel) {
      const std::int64_t at = mixer_.endsAt(channel);
      if (at >= 0 && (next < 0 || at < next)) next = at;
    }
  }
  const Millis at = next < 0 ? -1 : static_cast<Millis>(next) * 1000.0 / kAudioRate;
  if (at == wakeAt_ && (at < 0 || loop_.pending(wake_))) return;
  if (wake_.valid()) loop_.cancel(wake_);
  wake_ = {};
  wakeAt_ = at;
  if (at >= 0) wake_ = loop_.after(std::max(at - loop_.now(), 0.0), [this] { frame(); });
}

void Audio::frame() {
  std::vector<MixerEnd> ends;
  {
    std::lock_guard lock(mutex_);
    catchUp();
    ends = mixer_.takeEnds();
  }
  for (const MixerEnd& e : ends) {
    auto it = pending_.find(e.id);
    if (it == pending_.end()) continue;
    Pending done = std::move(it->second);
    pending_.erase(it);
    done.onComplete({e.channel, done.name, e.completed});
  }
  scheduleNextEnd();  // also re-arms a wake-up that fired a hair before its channel ended
}

}  // namespace rt
