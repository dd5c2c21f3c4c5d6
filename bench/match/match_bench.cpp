// The match's costs: setting up a passage (lookup, layout, blanks, answers) for the longest and
// the shortest passage of the Bible; one frame of the match screen with the ten-firework volley
// over the turning background against the same draw calls sent straight to SDL_RenderGeometry
// (and with the renderer's drawing switched off, for the scene graph's own cost); and whole
// passages played by the automation per second of CPU time.
//
// Goals: the frame's scene/raw ratio → 1; autoplay: the whole Bible, about 17,000 passages, in
// at most 30 s of CPU, that is passages_per_cpu_s ≥ 567. The whole-process figure comes from
// `tessaly-dev autoplay` (bench/README.md).
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/screen_groups.h"
#include "economy/top_bar.h"
#include "effects/fireworks.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "match/answer_words.h"
#include "match/autoplay.h"
#include "match/match_state.h"
#include "match/verse_display.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/display/ttf_text_engine.h"
#include "runtime/http/fake_http.h"
#include "runtime/runtime.h"
#include "screens/match_screen.h"
#include "screens/splash_screen.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "support/raw_replay.h"

namespace {

using namespace tessaly;

constexpr int kWidth = 540, kHeight = 960;

// A fresh new player in a headless runtime of its own.
class Game {
 public:
  Game() {
    documents_ = std::filesystem::temp_directory_path() / ("match-bench-" + std::to_string(getpid()));
    std::filesystem::create_directories(documents_);
    rt::RuntimeOptions o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.resources = TESSALY_BENCH_RESOURCES;
    o.documents = documents_;
    o.seed = 3;
    runtime_.emplace(o);
    // No server is asked while measuring.
    auto offline = std::make_unique<rt::FakeHttp>(rt::app().loop());
    offline->online = false;
    rt::app().setHttp(std::move(offline));
    resetProcess();
    resetSavedState();
    initializeVariablesOnce();
    setUnsetGamerVariables();
    rt::app().display().setDefaultAnchor(0, 0);
  }
  ~Game() {
    rt::app().loop().timers().clear();
    rt::app().loop().transitions().clear();
    rt::app().display().stage().clear();
    std::error_code ec;
    std::filesystem::remove_all(documents_, ec);
  }

 private:
  std::filesystem::path documents_;
  std::optional<rt::Runtime> runtime_;
};

void passageSetUp(benchmark::State& state, int book, int chapter, int verse) {
  Game game;
  G.bookNumber = book;
  G.chapter = chapter;
  G.verse = verse;
  auto match = rt::app().display().newGroup();
  screenGroups.G_match = match;
  displayIcons();
  for (auto _ : state) {
    layOutPassage();
    drawFixedLayers();
    drawBlanks();
    layOutAnswerWords();
    benchmark::DoNotOptimize(selectNextBlank());
  }
  state.counters["words"] = matchState.totalNumberOfWordsDisplayed;
  state.counters["blanks"] = matchState.numberOfBlanks;
  state.SetLabel(matchState.currentVersesTitleText);
}

// Esther 8:9 is the longest verse; John 10:42, the last of its chapter, the shortest passage.
void BM_PassageSetUpLongest(benchmark::State& state) { passageSetUp(state, 17, 8, 9); }
void BM_PassageSetUpShortest(benchmark::State& state) { passageSetUp(state, 43, 10, 42); }

void BM_MatchFrameWithVolley(benchmark::State& state) {
  Game game;
  prepareFireworks();
  startMovingBackground();  // the start-up's turning background stays behind the match
  matchScreen();
  rt::Loop& loop = rt::app().loop();
  loop.advance(1000);  // the screen is in and the passage has flown in
  do10Fireworks();
  loop.advance(1100);  // every firework of the volley is bursting
  // A moment of the background's slow turn (it starts turning five seconds after the start).
  if (rt::Group* rays = screenGroups.G_movingBackground.get()) {
    for (const auto& child : rays->children()) {
      if (child->name == "turningBackground") child->rotation = -20;
    }
  }

  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
  SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
  {
    rt::TtfTextEngine text(TESSALY_BENCH_RESOURCES);
    rt::Renderer renderer(sdl, TESSALY_BENCH_RESOURCES, text);
    const rt::Node& stage = rt::app().display().stage();
    // The same moment every time: the transitions are stepped to the frame's clock again.
    auto step = [&] { loop.runFrame(loop.now()); };
    tessaly::bench::measureSceneAgainstRaw(state, renderer, sdl, {0, 0, 0, 255}, {step, &stage});
  }
  SDL_DestroyRenderer(sdl);
  SDL_FreeSurface(surface);
}

void BM_AutoplayPassages(benchmark::State& state) {
  Game game;
  const int passages = static_cast<int>(state.range(0));
  for (auto _ : state) benchmark::DoNotOptimize(autoplay(passages));
  state.counters["passages_per_cpu_s"] = benchmark::Counter(
      static_cast<double>(passages) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_PassageSetUpLongest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PassageSetUpShortest)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MatchFrameWithVolley)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_AutoplayPassages)->Arg(30)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
