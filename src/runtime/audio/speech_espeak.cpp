// espeak-ng through its library: synchronous synthesis into memory, then resampled to the
// mixer's rate and made stereo. The library is opened when speech is first asked of it (a player
// reading aloud, or the settings asking whether it can): its tree of audio and codec libraries
// is then not mapped and started with every program that never speaks.
#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "runtime/audio/speech.h"
#include "runtime/platform/lazy_library.h"

namespace rt {

namespace {

struct EspeakFunctions {
  decltype(&::espeak_Initialize) initialize;
  decltype(&::espeak_SetVoiceByName) setVoiceByName;
  decltype(&::espeak_SetSynthCallback) setSynthCallback;
  decltype(&::espeak_Synth) synth;
};

// Null when the library cannot be opened: speech is then unavailable.
const EspeakFunctions* espeak() {
  static const EspeakFunctions* const functions = []() -> const EspeakFunctions* {
    static LazyLibrary library("libespeak-ng.so.1");
    static EspeakFunctions f{};
    const bool found =
        library.find("espeak_Initialize", f.initialize) && library.find("espeak_SetVoiceByName", f.setVoiceByName) &&
        library.find("espeak_SetSynthCallback", f.setSynthCallback) && library.find("espeak_Synth", f.synth);
    return found ? &f : nullptr;
  }();
  return functions;
}

// espeak-ng keeps one engine per process; it is started once and kept for the process.
int engineRate() {
  static const int rate = [] {
    const EspeakFunctions* engine = espeak();
    if (!engine) return 0;
    const int r = engine->initialize(AUDIO_OUTPUT_SYNCHRONOUS, 0, nullptr, 0);
    if (r <= 0) return 0;
    if (engine->setVoiceByName("en") != EE_OK) return 0;
    engine->setSynthCallback([](short* wav, int count, espeak_EVENT* events) {
      auto* out = static_cast<std::vector<std::int16_t>*>(events ? events->user_data : nullptr);
      if (out && wav && count > 0) out->insert(out->end(), wav, wav + count);
      return 0;
    });
    return r;
  }();
  return rate;
}

// Linear interpolation from the engine's mono rate to the mixer's stereo frames.
std::vector<std::int16_t> toMixerFormat(const std::vector<std::int16_t>& mono, int rate) {
  std::vector<std::int16_t> out;
  if (mono.empty() || rate <= 0) return out;
  const auto frames = static_cast<std::size_t>(static_cast<double>(mono.size()) * kAudioRate / rate);
  out.reserve(frames * kAudioChannels);
  const double step = static_cast<double>(rate) / kAudioRate;
  for (std::size_t i = 0; i < frames; ++i) {
    const double at = static_cast<double>(i) * step;
    const auto a = std::min(static_cast<std::size_t>(at), mono.size() - 1);
    const auto b = std::min(a + 1, mono.size() - 1);
    const double t = at - static_cast<double>(a);
    const auto v = static_cast<std::int16_t>(mono[a] + t * (mono[b] - mono[a]));
    for (int c = 0; c < kAudioChannels; ++c) out.push_back(v);
  }
  return out;
}

class EspeakSpeech final : public Speech {
 public:
  bool available() override { return engineRate() > 0; }

  SoundRef render(const std::string& text) override {
    const int rate = engineRate();
    if (rate <= 0 || text.empty()) return nullptr;
    std::vector<std::int16_t> mono;
    const espeak_ERROR result =
        espeak()->synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0, espeakCHARS_UTF8, nullptr, &mono);
    if (result != EE_OK) return nullptr;
    Sound::Samples samples = toMixerFormat(mono, rate);
    if (samples.empty()) return nullptr;
    return std::make_shared<Sound>(text, std::move(samples));
  }
};

}  // namespace

std::unique_ptr<Speech> makeSpeech() { return std::make_unique<EspeakSpeech>(); }

}  // namespace rt
