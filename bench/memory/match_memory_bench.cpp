// Memory as a player has it: the game in its window at 1080 × 1920 playing passages by itself
// (music playing), at the firework volley that ends the first passage and at the first volley
// after two and a half minutes of play (where it has stopped growing), against a bare SDL2
// program of the same size and renderer that presents one frame with a filled rectangle and a
// texture in it (and, for reference, one that only clears it), in turns in the same run. Each
// reports its resident set at that frame. All ask the video driver the machine has (the dummy one where
// there is no display; `xvfb-run -a` gives a real X server).
//
// Goals, above the drawing bare program: first volley ≤ +25 MB; after 2.5 minutes ≤ +30 MB.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/shown_probe.h"

namespace {

using tessaly::bench::median;
using tessaly::bench::runUntilShown;

void matchMemory(benchmark::State& state, int notBeforeMs) {
  const auto documents = std::filesystem::temp_directory_path() / ("memory-bench-" + std::to_string(getpid()));
  std::vector<double> game, gamePeak, bare, bareClearing;
  for (auto _ : state) {
    std::filesystem::remove_all(documents);
    // The last firework of the volley that ends the passage.
    const auto g = runUntilShown(
        {tessaly::bench::gameProgram(), "--size", "1080x1920", "--documents", documents.string(), "--resources",
         tessaly::bench::gameResources(), "--automation", "--open", "matchScreen"},
        {"TESSALY_QUIT_WHEN_SHOWN=firework 10", "TESSALY_QUIT_NOT_BEFORE=" + std::to_string(notBeforeMs)});
    const auto b = runUntilShown({TESSALY_BENCH_BARE_WINDOW, "1080", "1920", "draw"}, {});
    const auto c = runUntilShown({TESSALY_BENCH_BARE_WINDOW, "1080", "1920", "clear"}, {});
    if (!g.ok || !b.ok || !c.ok) return state.SkipWithError("a program did not show its frame");
    game.push_back(g.residentMB);
    gamePeak.push_back(g.peakMB);
    bare.push_back(b.residentMB);
    bareClearing.push_back(c.residentMB);
  }
  std::filesystem::remove_all(documents);
  state.counters["game_MB"] = median(game);
  state.counters["game_peak_MB"] = median(gamePeak);
  state.counters["bare_MB"] = median(bare);
  state.counters["bare_clearing_MB"] = median(bareClearing);
  state.counters["above_bare_MB"] = median(game) - median(bare);
  state.counters["above_bare_clearing_MB"] = median(game) - median(bareClearing);
}

void BM_MatchMemoryAtFirstVolley(benchmark::State& state) { matchMemory(state, 0); }
void BM_MatchMemoryAfterPlaying(benchmark::State& state) { matchMemory(state, 150000); }
BENCHMARK(BM_MatchMemoryAtFirstVolley)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
BENCHMARK(BM_MatchMemoryAfterPlaying)->Unit(benchmark::kMillisecond)->Iterations(2)->UseRealTime();

}  // namespace
