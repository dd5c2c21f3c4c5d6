// 2,000 mixed objects under running transitions, stepped and drawn into a 540 × 960 software
// renderer, against the same frames' draw calls sent straight to SDL_RenderGeometry; and the
// same frames stepped and drawn with the renderer's drawing switched off (every call built,
// none given to SDL), which is the cost of the scene graph on top of SDL.
//
// Goal: scene_graph_ms (the scene graph's cost per frame, raster excluded) ≤ 0.3 ms.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "runtime/anim/transitions.h"
#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/display/ttf_text_engine.h"
#include "support/raw_replay.h"

namespace {

constexpr int kWidth = 540, kHeight = 960, kObjects = 2000;
constexpr rt::Millis kFrame = 1000.0 / 60;

// A resources folder of our own with one image (the game's art is not needed here).
std::filesystem::path makeResources() {
  const auto dir = std::filesystem::temp_directory_path() / ("scene-bench-" + std::to_string(getpid()));
  std::filesystem::create_directories(dir / "images");
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 32, 32, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < 32; ++y) {
    for (int x = 0; x < 32; ++x) {
      const Uint32 c =
          ((x / 8 + y / 8) % 2) ? SDL_MapRGBA(s->format, 255, 220, 80, 255) : SDL_MapRGBA(s->format, 60, 90, 200, 200);
      static_cast<Uint32*>(s->pixels)[y * s->pitch / 4 + x] = c;
    }
  }
  IMG_SavePNG(s, (dir / "images/tile.png").c_str());
  SDL_FreeSurface(s);
  return dir;
}

struct Scene {
  explicit Scene(const std::filesystem::path& res) : resources(res) {
    surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    sdl = SDL_CreateSoftwareRenderer(surface);
    auto engine = std::make_unique<rt::TtfTextEngine>(resources);
    rt::TtfTextEngine& text = *engine;
    display = std::make_unique<rt::Display>(static_cast<float>(kWidth), static_cast<float>(kHeight), std::move(engine));
    renderer = std::make_unique<rt::Renderer>(sdl, resources, text);
    build();
  }
  ~Scene() {
    clear();
    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
  }

  void clear() {
    transitions.clear();
    display->stage().clear();
    now = 0;
  }

  void restart() {
    clear();
    build();
  }

  void build() {
    static const char* words[] = {"Genesis", "light", "“Amen”", "grace",  "æon",  "Psalm", "bread", "water",
                                  "peace",   "—",     "mercy",  "Exodus", "lamb", "stone", "salt",  "vine"};
    std::mt19937 rng(7);
    auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
    rt::Display& d = *display;
    std::vector<std::shared_ptr<rt::Group>> layers;
    for (int i = 0; i < 10; ++i) layers.push_back(d.newGroup());
    for (int i = 0; i < kObjects; ++i) {
      rt::Group* parent = layers[static_cast<std::size_t>(i) % layers.size()].get();
      const float x = uni(0, kWidth), y = uni(0, kHeight), w = uni(16, 60), h = uni(16, 60);
      std::shared_ptr<rt::Node> n;
      switch (i % 5) {
        case 0: n = d.newRect(parent, x, y, w, h); break;
        case 1: n = d.newRoundedRect(parent, x, y, w, h, 8); break;
        case 2: n = d.newCircle(parent, x, y, w / 2); break;
        case 3: n = d.newText(parent, words[i % 16], x, y, rt::TextStyle{"fonts/KottaOne-Regular.ttf", 18}); break;
        default: n = d.newImage(parent, "images/tile.png", x, y, w, w); break;
      }
      n->anchorX = n->anchorY = 0.5f;
      n->fill = i % 7 == 0 ? rt::Paint::linear({1, 0.8f, 0.2f, 1}, {0.9f, 0.2f, 0.1f, 1})
                           : rt::Paint::solid(uni(0, 1), uni(0, 1), uni(0, 1), uni(0.5f, 1));
      if (i % 3 == 0) {
        n->strokeWidth = 2;
        n->strokeColor = {0, 0, 0, 1};
      }
      rt::TransitionSpec tween;
      tween.to.x = x + uni(-80, 80);
      tween.to.rotation = uni(-180, 180);
      tween.to.alpha = uni(0.3f, 1);
      tween.time = uni(600, 2400);
      tween.easing = rt::Easing::ContinuousLoop;
      tween.iterations = 0;
      transitions.to(n, tween, now);
    }
  }

  void step() {
    now += kFrame;
    transitions.step(now);
  }

  std::filesystem::path resources;
  SDL_Surface* surface = nullptr;
  SDL_Renderer* sdl = nullptr;
  std::unique_ptr<rt::Display> display;
  std::unique_ptr<rt::Renderer> renderer;
  rt::Transitions transitions;
  rt::Millis now = 0;
};

void BM_SceneVsRaw(benchmark::State& state) {
  const auto resources = makeResources();
  {
    Scene scene(resources);
    // Half a second of the moving scene, each frame against the replay of its own calls.
    tessaly::bench::measureSceneAgainstRaw(
        state, *scene.renderer, scene.sdl, {0, 0, 0, 255},
        {[&] { scene.step(); }, &scene.display->stage(), [&] { scene.restart(); }, 30});
  }
  std::filesystem::remove_all(resources);
}
// Eight rounds of the 30 frames: every frame timed in both orders, enough pairs for a median.
BENCHMARK(BM_SceneVsRaw)->Unit(benchmark::kMillisecond)->Iterations(240);

}  // namespace
