// The game's sound effects: the memory they hold once loaded (as the game loads them at its
// start, each made ready to play) and the mixer's cost of ten of them playing at once.
//
// Goals: the effects hold about their files' size, not their decoded length; mixing ten at
// once stays well below real time, under 5 % of a core (core_percent: CPU seconds of the
// mixer per second of output, × 100). Run the memory benchmarks one at a time
// (--benchmark_filter): memory freed by one is reused by the next.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio.h"
#include "runtime/audio/mixer.h"
#include "runtime/audio/mp3_stream.h"
#include "runtime/core/files.h"
#include "runtime/core/loop.h"
#include "support/process_figures.h"

namespace {

using tessaly::bench::residentMB;
using tessaly::bench::resourcePath;
using tessaly::bench::threadCpuMs;

// Every effect the game loads at its start (src/audio/sound_effects.cpp).
const char* const kEffects[] = {
    "sounds/newselection2.mp3", "sounds/m1199_11.mp3",       "sounds/wronganswermusic.mp3",
    "sounds/buzz.mp3",          "sounds/slidedown.mp3",      "sounds/harp.mp3",
    "sounds/coins.mp3",         "sounds/swipe1.mp3",         "sounds/distant-metal-ding-whoosh_swap.mp3",
    "sounds/scorebeep3.mp3",    "sounds/gong-a.mp3",         "sounds/gong-b.mp3",
    "sounds/bomb.mp3",          "sounds/metal.mp3",          "sounds/m1001_64.mp3",
    "sounds/cashregister.mp3",  "sounds/thunder2.mp3",       "sounds/newcrowd1.mp3",
    "sounds/newcrowd2.mp3",     "sounds/newcrowdscream.mp3", "sounds/firework1.mp3",
    "sounds/firework2.mp3",     "sounds/firework3.mp3",      "sounds/firework4.mp3",
    "sounds/m1328_52.mp3",
};
// Ten that last a second or more, as a volley with the crowd and a gong has them.
const char* const kTen[] = {"sounds/firework1.mp3", "sounds/firework2.mp3", "sounds/firework3.mp3",
                            "sounds/firework4.mp3", "sounds/newcrowd1.mp3", "sounds/newcrowd2.mp3",
                            "sounds/thunder2.mp3",  "sounds/bomb.mp3",      "sounds/m1001_64.mp3",
                            "sounds/gong-a.mp3"};
constexpr std::int64_t kMixFrames = 10 * rt::kAudioRate;  // ten seconds of output
constexpr std::int64_t kFeedChunk = 256;                  // what the feeder renders at a time

// A null-device audio over the built resources, as headless runs have it.
struct NullAudio {
  rt::Loop loop;
  rt::Files files{TESSALY_BENCH_RESOURCES, std::filesystem::temp_directory_path()};
  rt::Audio audio{loop, files, rt::Audio::Device::Null};
};

void BM_EffectsLoaded(benchmark::State& state) {
  NullAudio null;
  double growth = 0;
  for (auto _ : state) {
    const double before = residentMB();
    std::vector<rt::SoundRef> sounds;
    for (const char* name : kEffects) {
      sounds.push_back(null.audio.loadSound(name));
      if (!sounds.back()) return state.SkipWithError(null.audio.lastError().c_str());
    }
    // Ready to play: the length is known (and with it whatever a play needs).
    for (const auto& sound : sounds) benchmark::DoNotOptimize(sound->frames());
    growth += residentMB() - before;
  }
  state.counters["rss_growth_MB"] = benchmark::Counter(growth, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EffectsLoaded)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_EffectsDecodedWhole(benchmark::State& state) {
  double growth = 0;
  for (auto _ : state) {
    const double before = residentMB();
    std::vector<rt::SoundRef> sounds;
    for (const char* name : kEffects) {
      std::string error;
      sounds.push_back(std::make_shared<rt::Sound>(name, rt::decodeWholeMp3(resourcePath(name), error)));
      if (sounds.back()->frames() == 0) return state.SkipWithError(error.c_str());
    }
    growth += residentMB() - before;
  }
  state.counters["rss_growth_MB"] = benchmark::Counter(growth, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_EffectsDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

// Ten seconds of output with the ten playing endlessly, in the feeder's chunks.
void renderTen(benchmark::State& state, const std::vector<rt::SoundRef>& ten) {
  double cpu = 0, growth = 0;
  std::vector<float> out(static_cast<std::size_t>(kFeedChunk) * rt::kAudioChannels);
  for (auto _ : state) {
    const double before = residentMB();
    rt::Mixer mixer;
    int channel = 1;
    for (const auto& sound : ten) {
      mixer.start(channel, static_cast<std::uint64_t>(channel), {sound->name, sound, nullptr}, -1, 0);
      ++channel;
    }
    const double start = threadCpuMs();
    for (std::int64_t done = 0; done < kMixFrames; done += kFeedChunk) mixer.render(out.data(), kFeedChunk);
    cpu += (threadCpuMs() - start) / 1000.0;
    // The ten plays' decoders (for effects kept as mp3): the first pass grows the heap, later
    // ones reuse it.
    growth = std::max(growth, residentMB() - before);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["rss_growth_MB"] = growth;
  const double outputSeconds = static_cast<double>(state.iterations() * kMixFrames) / rt::kAudioRate;
  state.counters["core_percent"] = 100.0 * cpu / outputSeconds;
  state.SetItemsProcessed(state.iterations() * kMixFrames);
}

void BM_TenEffectsMixed(benchmark::State& state) {
  NullAudio null;
  std::vector<rt::SoundRef> ten;
  for (const char* name : kTen) {
    ten.push_back(null.audio.loadSound(name));
    if (!ten.back()) return state.SkipWithError(null.audio.lastError().c_str());
  }
  renderTen(state, ten);
}
BENCHMARK(BM_TenEffectsMixed)->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_TenEffectsMixedDecodedWhole(benchmark::State& state) {
  std::vector<rt::SoundRef> ten;
  for (const char* name : kTen) {
    std::string error;
    ten.push_back(std::make_shared<rt::Sound>(name, rt::decodeWholeMp3(resourcePath(name), error)));
    if (ten.back()->frames() == 0) return state.SkipWithError(error.c_str());
  }
  renderTen(state, ten);
}
BENCHMARK(BM_TenEffectsMixedDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace
