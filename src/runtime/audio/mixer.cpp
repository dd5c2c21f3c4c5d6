#include "runtime/audio/mixer.h"

#include <algorithm>
#include <string>
#include <utility>

namespace rt {

namespace {
// Longer than any track (about 290 days), and far from overflowing when passes are added up.
constexpr std::int64_t kUnknownLength = std::int64_t{1} << 40;
}  // namespace

double Mixer::Voice::envelope(std::int64_t at) const {
  if (envelopeLength <= 0 || at >= envelopeStart + envelopeLength) return envelopeTo;
  if (at <= envelopeStart) return envelopeFrom;
  const double t = static_cast<double>(at - envelopeStart) / static_cast<double>(envelopeLength);
  return envelopeFrom + (envelopeTo - envelopeFrom) * t;
}

void Mixer::start(int channel, std::uint64_t id, Source source, int loops, std::int64_t fadeInFrames) {
  if (active(channel)) end(channel, false, clock_);
  Voice& v = slot(channel).voice;
  v.id = id;
  v.name = std::move(source.name);
  v.sound = std::move(source.sound);
  v.stream = std::move(source.stream);
  // A stream opened without a scan has no exact length: it plays until its file runs out.
  v.length = v.sound ? v.sound->frames() : v.stream->exactLength() ? v.stream->frames() : kUnknownLength;
  v.position = 0;
  v.loops = loops < 0 ? -1 : loops;
  v.envelopeFrom = fadeInFrames > 0 ? 0 : 1;
  v.envelopeTo = 1;
  v.envelopeStart = clock_;
  v.envelopeLength = std::max<std::int64_t>(fadeInFrames, 0);
  v.stopAtEnvelopeEnd = false;
}

void Mixer::stop(int channel) {
  if (active(channel)) end(channel, false, clock_);
}

void Mixer::fadeOut(int channel, std::int64_t frames) {
  if (!active(channel)) return;
  if (frames <= 0) return stop(channel);
  Voice& v = slot(channel).voice;
  v.envelopeFrom = v.envelope(clock_);
  v.envelopeTo = 0;
  v.envelopeStart = clock_;
  v.envelopeLength = frames;
  v.stopAtEnvelopeEnd = true;
}

double Mixer::gain(int channel) const {
  const Slot& s = slot(channel);
  return s.voice.id ? s.volume * s.voice.envelope(clock_) : 0;
}

std::int64_t Mixer::endsAt(int channel) const {
  const Voice& v = slot(channel).voice;
  if (!v.id) return -1;
  std::int64_t at = -1;
  if (v.loops >= 0) at = clock_ + (v.length - v.position) + v.loops * v.length;
  if (v.stopAtEnvelopeEnd) {
    const std::int64_t fadeEnd = v.envelopeStart + v.envelopeLength;
    at = at < 0 ? fadeEnd : std::min(at, fadeEnd);
  }
  return at;
}

void Mixer::end(int channel, bool completed, std::int64_t at) {
  Voice& v = slot(channel).voice;
  ends_.push_back({channel, v.id, completed, at});
  v = Voice{};  // releases the stream and the sound
}

std::int64_t Mixer::mixFrames(Slot& s, float* out, std::int64_t frames, std::int64_t startClock) {
  Voice& v = s.voice;
  const std::int16_t* src = nullptr;
  std::int64_t got = frames;
  if (v.sound && !v.sound->mp3()) {
    src = v.sound->samples().data() + v.position * kAudioChannels;
  } else {
    if (!v.stream && !openDecoder(v)) return 0;
    scratch_.resize(static_cast<std::size_t>(frames) * kAudioChannels);
    got = v.stream->read(scratch_.data(), frames);
    src = scratch_.data();
  }
  constexpr float kScale = 1.0f / 32768.0f;
  for (std::int64_t i = 0; i < got; ++i) {
    const float g = static_cast<float>(s.volume * v.envelope(startClock + i)) * kScale;
    out[2 * i] += static_cast<float>(src[2 * i]) * g;
    out[2 * i + 1] += static_cast<float>(src[2 * i + 1]) * g;
  }
  return got;
}

// A sound kept as mp3 gets its decoder when it is first mixed (the null device never decodes)
// and a fresh one for every pass, so that each pass decodes exactly as the first did.
bool Mixer::openDecoder(Voice& v) {
  std::string error;  // bytes that opened at loading and fail now just end the voice
  v.stream = Mp3Stream::open(v.sound->mp3(), v.name, error, false);
  if (!v.stream) return false;
  // Mixed for the first time part-way (it was only advanced before): decode up to there.
  constexpr std::int64_t kPiece = 4096;
  scratch_.resize(static_cast<std::size_t>(kPiece) * kAudioChannels);
  for (std::int64_t left = v.position; left > 0;) {
    const std::int64_t got = v.stream->read(scratch_.data(), std::min(left, kPiece));
    if (got == 0) {
      v.stream.reset();
      return false;
    }
    left -= got;
  }
  return true;
}

bool Mixer::advance(Slot& s, float* out, std::int64_t frames, std::int64_t& played, bool& completed) {
  Voice& v = s.voice;
  std::int64_t limit = frames;
  bool fadeEnds = false;
  if (v.stopAtEnvelopeEnd) {
    const std::int64_t left = std::max<std::int64_t>(v.envelopeStart + v.envelopeLength - clock_, 0);
    if (left <= limit) {
      limit = left;
      fadeEnds = true;
    }
  }
  played = 0;
  for (;;) {
    if (v.position >= v.length) {  // the end of a pass
      if (v.loops == 0) {
        completed = true;
        return true;
      }
      if (v.loops > 0) --v.loops;
      v.position = 0;
      if (v.sound) {
        v.stream.reset();  // the next pass decodes afresh
      } else if (v.stream && out && !v.stream->rewind()) {
        completed = true;
        return true;
      }
    }
    if (played >= limit) break;
    const std::int64_t take = std::min(v.length - v.position, limit - played);
    std::int64_t got = take;
    if (out) {
      got = mixFrames(s, out + played * kAudioChannels, take, clock_ + played);
      if (got < take) v.length = v.position + got;  // the file ended (before its scanned length)
      if (got == 0 && v.position == 0) {            // nothing decodable: end rather than loop on nothing
        completed = true;
        return true;
      }
    }
    v.position += got;
    played += got;
  }
  completed = false;
  return fadeEnds;
}

void Mixer::render(float* out, std::int64_t frames) {
  if (frames <= 0) return;
  if (out) std::fill(out, out + frames * kAudioChannels, 0.0f);
  for (int channel = 1; channel <= kAudioChannelCount; ++channel) {
    Slot& s = slot(channel);
    if (!s.voice.id) continue;
    std::int64_t played = 0;
    bool completed = false;
    if (advance(s, out, frames, played, completed)) end(channel, completed, clock_ + played);
  }
  clock_ += frames;
}

std::vector<MixerEnd> Mixer::takeEnds() {
  std::stable_sort(ends_.begin(), ends_.end(), [](const MixerEnd& a, const MixerEnd& b) { return a.at < b.at; });
  return std::exchange(ends_, {});
}

}  // namespace rt
