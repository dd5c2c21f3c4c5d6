// Building the title screen and the connect screen (display tree only, nothing rasterised),
// each measured against one frame of 16.7 ms: the share of a frame that the build takes shows
// whether a screen can come up without a dropped frame.
//
// Goal: each build inside one frame (16.7 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/http/fake_http.h"
#include "runtime/runtime.h"
#include "screens/connect_screen.h"
#include "screens/screens_state.h"
#include "screens/title_screen.h"
#include "state/gamer_fields.h"
#include "state/saved_files.h"
#include "support/bench_game.h"

namespace {

using namespace tessaly;

constexpr double kFrameMs = 1000.0 / 60.0;

class Game : public tessaly::bench::BenchGame {
 public:
  Game(int width, int height) : BenchGame(width, height, 3) {}
};

// Times `build` alone; what is cleared between builds is left out of the figure.
template <class Build>
void measureBuild(benchmark::State& state, Build build) {
  Game game(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  build();  // the first build measures texts and loads nothing that later builds repeat
  Game::clear();
  double total = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    build();
    const auto end = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(end - start).count();
    state.SetIterationTime(seconds);
    total += seconds;
    Game::clear();
  }
  const double ms = 1000 * total / static_cast<double>(state.iterations());
  state.counters["build_ms"] = ms;
  state.counters["share_of_frame"] = ms / kFrameMs;
}

void BM_BuildTitleScreen(benchmark::State& state) {
  measureBuild(state, [] { titleScreen(); });
}

void BM_BuildConnectScreen(benchmark::State& state) {
  measureBuild(state, [] {
    screensState.timerAtlastConnectScreen.reset();  // every build is a real one, not the repeat guard's
    connectScreen("bench");
  });
}

BENCHMARK(BM_BuildTitleScreen)->Args({540, 960})->Args({1080, 1920})->UseManualTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildConnectScreen)->Args({540, 960})->Args({1080, 1920})->UseManualTime()->Unit(benchmark::kMicrosecond);

}  // namespace
