// Memory of music during a cross-fade: three 150 s tracks mixed at once, streamed from their
// files (as the game plays them) against the same tracks decoded whole. The counters are the
// growth of the resident set while the three play, in MB.
//
// Goal: none set; the streamed figure against the decoded one.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/audio/mp3_stream.h"
#include "support/process_figures.h"

namespace {

using tessaly::bench::residentMB;
using tessaly::bench::resourcePath;

const char* const kTracks[] = {"sounds/m2331_02.mp3", "sounds/m2215_05_A.mp3", "sounds/m3104_07.mp3"};
constexpr std::int64_t kMixFrames = 10 * rt::kAudioRate;  // ten seconds of output
constexpr int kDeviceFrames = 1024;

// Mixes ten seconds of the three channels in device-sized pieces.
void mix(rt::Mixer& mixer) {
  std::vector<float> out(kDeviceFrames * rt::kAudioChannels);
  for (std::int64_t done = 0; done < kMixFrames; done += kDeviceFrames) mixer.render(out.data(), kDeviceFrames);
  benchmark::DoNotOptimize(out.data());
}

void report(benchmark::State& state, double growth) {
  state.counters["rss_growth_MB"] = benchmark::Counter(growth, benchmark::Counter::kAvgIterations);
  state.SetItemsProcessed(state.iterations() * kMixFrames);
}

void BM_ThreeTracksStreamed(benchmark::State& state) {
  double growth = 0;
  for (auto _ : state) {
    const double before = residentMB();
    rt::Mixer mixer;
    std::string error;
    int channel = 1;
    for (const char* track : kTracks) {
      auto stream = rt::Mp3Stream::open(resourcePath(track), error);
      if (!stream) return state.SkipWithError(error.c_str());
      mixer.start(channel, static_cast<std::uint64_t>(channel), {track, nullptr, std::move(stream)}, -1, 0);
      ++channel;
    }
    mix(mixer);
    growth += residentMB() - before;
  }
  report(state, growth);
}
BENCHMARK(BM_ThreeTracksStreamed)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ThreeTracksDecodedWhole(benchmark::State& state) {
  double growth = 0;
  for (auto _ : state) {
    const double before = residentMB();
    rt::Mixer mixer;
    std::string error;
    int channel = 1;
    for (const char* track : kTracks) {
      auto sound = std::make_shared<rt::Sound>(track, rt::decodeWholeMp3(resourcePath(track), error));
      if (sound->samples().empty()) return state.SkipWithError(error.c_str());
      mixer.start(channel, static_cast<std::uint64_t>(channel), {track, sound, nullptr}, -1, 0);
      ++channel;
    }
    mix(mixer);
    growth += residentMB() - before;
  }
  report(state, growth);
}
BENCHMARK(BM_ThreeTracksDecodedWhole)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
