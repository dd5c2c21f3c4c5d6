// Memory at the match as a player has it: the game in its window at 1080 × 1920, playing a
// passage by itself (music playing) up to the firework volley of its end, against a bare SDL2
// program showing one frame in a window of the same size with the same renderer, in the same
// run. Both report their resident set at that frame. Both ask the video driver the machine
// has (the dummy one where there is no display; `xvfb-run -a` gives a real X server).
//
// Goal: game − bare ≤ 30 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/shown_probe.h"

namespace {

using tessaly::bench::median;
using tessaly::bench::runUntilShown;

void BM_MatchMemoryAgainstBareSdl(benchmark::State& state) {
  const auto documents = std::filesystem::temp_directory_path() / ("memory-bench-" + std::to_string(getpid()));
  std::vector<double> game, gamePeak, bare, barePeak;
  for (auto _ : state) {
    std::filesystem::remove_all(documents);
    // The last firework of the volley that ends the passage.
    const auto g = runUntilShown({TESSALY_BENCH_GAME, "--size", "1080x1920", "--documents", documents.string(),
                                  "--resources", TESSALY_BENCH_RESOURCES, "--automation", "--open", "matchScreen"},
                                 {"TESSALY_QUIT_WHEN_SHOWN=firework 10"});
    const auto b = runUntilShown({TESSALY_BENCH_BARE_WINDOW, "1080", "1920"}, {});
    if (!g.ok || !b.ok) return state.SkipWithError("a program did not show its frame");
    game.push_back(g.residentMB);
    gamePeak.push_back(g.peakMB);
    bare.push_back(b.residentMB);
    barePeak.push_back(b.peakMB);
  }
  std::filesystem::remove_all(documents);
  state.counters["game_MB"] = median(game);
  state.counters["bare_MB"] = median(bare);
  state.counters["above_bare_MB"] = median(game) - median(bare);
  state.counters["game_peak_MB"] = median(gamePeak);
  state.counters["bare_peak_MB"] = median(barePeak);
}
BENCHMARK(BM_MatchMemoryAgainstBareSdl)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

}  // namespace
