// Start-up as the player sees it: from starting the process to the first frame of the splash
// presented in its window, for a brand-new player and for one who has played the whole Bible
// offline (313 KB of progress and as much of verse reports waiting to be sent), against a bare
// SDL2 program that opens a window with the same renderer and presents one frame with a
// filled rectangle and a texture in it (and, for reference, one that only clears it). All ask
// the video driver the machine has (the dummy one where there is no display). The four run in
// turns; the figures are the medians of the runs (the machine is shared), in time to the frame
// and in CPU time of the whole process (its threads together, to its exit just after the frame).
//
// Goals, against the drawing bare program: new player ≤ 1.25×, whole Bible played ≤ 1.35×.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "support/shown_probe.h"

namespace {

namespace fs = std::filesystem;
using tessaly::bench::median;
using tessaly::bench::runUntilShown;

// The documents of a player who has played every passage of the Bible offline, made once by
// the game's own automation (a few minutes) and kept beside the benchmarks.
fs::path wholeBiblePlayed() {
  const fs::path folder = fs::path(TESSALY_BENCH_FIXTURES) / "whole-bible-offline";
  if (fs::exists(folder / "progress.json") && fs::exists(folder / "verse-reports.json")) return folder;
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string command = std::string(TESSALY_BENCH_DEV) + " autoplay --passages 17000 --documents '" +
                              folder.string() + "' --resources '" + TESSALY_BENCH_RESOURCES + "' >/dev/null 2>&1";
  // It ends stuck on the screen of the finished Bible; what matters is what it saved.
  (void)std::system(command.c_str());
  return folder;
}

struct Run {
  std::vector<double> ms, cpuMs;
  void add(const tessaly::bench::Shown& shown) {
    ms.push_back(shown.ms);
    cpuMs.push_back(shown.cpuMs);
  }
};

void BM_StartUpAgainstBareSdl(benchmark::State& state) {
  const fs::path played = wholeBiblePlayed();
  if (!fs::exists(played / "progress.json")) return state.SkipWithError("the whole-Bible documents were not made");
  const auto documents = fs::temp_directory_path() / ("startup-bench-" + std::to_string(getpid()));
  const std::string game = tessaly::bench::gameProgram();
  auto startGame = [&] {
    return runUntilShown(
        {game, "--size", "540x960", "--documents", documents.string(), "--resources", tessaly::bench::gameResources()},
        {"TESSALY_QUIT_WHEN_SHOWN=G_splash"});
  };
  Run newPlayer, wholeBible, bare, bareClearing;
  for (auto _ : state) {
    fs::remove_all(documents);  // a new player: nothing saved yet
    const auto fresh = startGame();
    fs::remove_all(documents);
    fs::copy(played, documents, fs::copy_options::recursive);
    const auto finished = startGame();
    const auto drawing = runUntilShown({TESSALY_BENCH_BARE_WINDOW, "540", "960", "draw"}, {});
    const auto clearing = runUntilShown({TESSALY_BENCH_BARE_WINDOW, "540", "960", "clear"}, {});
    if (!fresh.ok || !finished.ok || !drawing.ok || !clearing.ok) {
      return state.SkipWithError("a program did not show its frame");
    }
    newPlayer.add(fresh);
    wholeBible.add(finished);
    bare.add(drawing);
    bareClearing.add(clearing);
  }
  fs::remove_all(documents);
  const double bareMs = std::max(median(bare.ms), 1e-9);
  state.counters["new_player_ms"] = median(newPlayer.ms);
  state.counters["whole_bible_ms"] = median(wholeBible.ms);
  state.counters["bare_ms"] = median(bare.ms);
  state.counters["bare_clearing_ms"] = median(bareClearing.ms);
  state.counters["new/bare"] = median(newPlayer.ms) / bareMs;
  state.counters["whole_bible/bare"] = median(wholeBible.ms) / bareMs;
  state.counters["new/bare_clearing"] = median(newPlayer.ms) / std::max(median(bareClearing.ms), 1e-9);
  // CPU time, which the machine's other work moves less than the time to the frame.
  const double bareCpu = std::max(median(bare.cpuMs), 1e-9);
  state.counters["new_player_cpu_ms"] = median(newPlayer.cpuMs);
  state.counters["whole_bible_cpu_ms"] = median(wholeBible.cpuMs);
  state.counters["bare_cpu_ms"] = median(bare.cpuMs);
  state.counters["new/bare_cpu"] = median(newPlayer.cpuMs) / bareCpu;
  state.counters["whole_bible/bare_cpu"] = median(wholeBible.cpuMs) / bareCpu;
}
BENCHMARK(BM_StartUpAgainstBareSdl)->Unit(benchmark::kMillisecond)->Iterations(21)->UseRealTime();

}  // namespace
