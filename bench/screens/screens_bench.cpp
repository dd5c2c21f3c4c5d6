// Building the screens between matches, each against one frame at 60 frames a second: the full
// progress view with its 66 book bars, and the ranking table of ten players (the scene graph
// only, nothing rasterised).
//
// Goal: each build inside one frame (16.7 ms).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/http/fake_http.h"
#include "runtime/runtime.h"
#include "screens/full_progress.h"
#include "screens/ranking_table.h"
#include "state/book_counters.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/saved_files.h"
#include "support/bench_game.h"

namespace {

using namespace tessaly;

constexpr double kFrameSeconds = 1.0 / 60;

class Game : public tessaly::bench::BenchGame {
 public:
  Game() : BenchGame(540, 960) {}
};

// Runs `build` per iteration and reports the mean time as a share of one frame.
template <class Build>
void againstOneFrame(benchmark::State& state, Build build) {
  double seconds = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    build();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["share_of_frame"] = seconds / static_cast<double>(state.iterations()) / kFrameSeconds;
}

void BM_FullProgressView(benchmark::State& state) {
  Game game;
  for (int book = 1; book <= 66; book += 2) C.set(book, 5);  // half the books started
  for (int i = 0; i < 2461; ++i) P.add("1:1:" + std::to_string(i + 1));
  againstOneFrame(state, [] {
    auto view = rt::app().display().newGroup();
    buildFullProgressContent(*view, 60, 880);
    benchmark::DoNotOptimize(view->numChildren());
    view->removeSelf();
  });
}

void BM_RankingTable(benchmark::State& state) {
  Game game;
  G.rank = "27";
  for (int rank : {1, 25, 26, 27, 28, 29, 30, 31, 32, 33}) {
    onlineState.DB_rankList.push_back(std::to_string(rank));
    onlineState.DB_levelList.push_back(std::to_string(100 - rank));
    onlineState.DB_accuracyList.push_back("91.25");
    onlineState.DB_nickNameList.push_back("Player with a long nickname " + std::to_string(rank));
    onlineState.DB_locationList.push_back("Springfield, Illinois");
    onlineState.DB_facebook_IDlist.push_back("0");
  }
  againstOneFrame(state, [] {
    auto screen = rt::app().display().newGroup();
    screenGroups.G_progress = screen;
    auto heading = rt::app().display().newText(screen.get(), "Ranking", 270, 300, {layoutUnits.fonts[3], 38});
    drawRankingTable(*screen, *heading, 350);
    benchmark::DoNotOptimize(screen->numChildren());
    screen->removeSelf();
  });
}

BENCHMARK(BM_FullProgressView)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_RankingTable)->Unit(benchmark::kMicrosecond);

}  // namespace
