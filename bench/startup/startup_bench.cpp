// Start-up as the player sees it: from starting the process to the first frame of the splash
// presented in its window, against a bare SDL2 program that opens a window with the same
// renderer and presents one frame, in the same run. Both ask the video driver the machine
// has (the dummy one where there is no display). The two run in turns; the figures are the
// medians of the runs (the machine is shared).
//
// Goal: game/bare ratio ≤ 1.5.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/shown_probe.h"

namespace {

using tessaly::bench::runUntilShown;

void BM_StartUpAgainstBareSdl(benchmark::State& state) {
  const auto documents = std::filesystem::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
  std::vector<double> game, bare;
  for (auto _ : state) {
    // A new player each time: the start-up with nothing saved yet.
    std::filesystem::remove_all(documents);
    const auto g = runUntilShown({TESSALY_BENCH_GAME, "--size", "540x960", "--documents", documents.string(),
                                  "--resources", TESSALY_BENCH_RESOURCES},
                                 {"TESSALY_QUIT_WHEN_SHOWN=G_splash"});
    const auto b = runUntilShown({TESSALY_BENCH_BARE_WINDOW, "540", "960"}, {});
    if (!g.ok || !b.ok) return state.SkipWithError("a program did not show its frame");
    game.push_back(g.ms);
    bare.push_back(b.ms);
  }
  std::filesystem::remove_all(documents);
  const double gameMs = tessaly::bench::median(game), bareMs = tessaly::bench::median(bare);
  state.counters["game_ms"] = gameMs;
  state.counters["bare_ms"] = bareMs;
  state.counters["game/bare ratio"] = gameMs / std::max(bareMs, 1e-9);
}
BENCHMARK(BM_StartUpAgainstBareSdl)->Unit(benchmark::kMillisecond)->Iterations(21)->UseRealTime();

}  // namespace
