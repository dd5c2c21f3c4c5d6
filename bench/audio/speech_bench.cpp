// Rendering one passage to speech (the first passage of a new player, as reading aloud says
// it) against how long it takes to hear it. realtime_factor is spoken seconds per second of
// rendering: above 1 the next verse is ready before the one playing has ended.
//
// Goal: realtime_factor above 1.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/speech.h"

namespace {

const std::vector<std::string> kPassage = {
    "John 1, verses 1 to 4",
    "1 In the beginning was the Word, and the Word was with blank, and the Word was God.",
    "2 The same was in the beginning with God.",
    "3 All things were blank through him. Without him, blank was made that has been made.",
    "4 In him was life, and the life was the light of blank.",
};

void BM_RenderPassageToSpeech(benchmark::State& state) {
  auto speech = rt::makeSpeech();
  if (!speech->available()) return state.SkipWithError("no speech engine on this machine");
  double spoken = 0;
  for (auto _ : state) {
    spoken = 0;
    for (const std::string& verse : kPassage) {
      rt::SoundRef sound = speech->render(verse);
      if (!sound) return state.SkipWithError("the engine rendered nothing");
      spoken += static_cast<double>(sound->frames()) / rt::kAudioRate;
      benchmark::DoNotOptimize(sound->samples().data());
    }
  }
  state.counters["spoken_s"] = spoken;
  state.counters["realtime_factor"] =
      benchmark::Counter(spoken * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RenderPassageToSpeech)->Unit(benchmark::kMillisecond);

}  // namespace
