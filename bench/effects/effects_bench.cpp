// One frame at the height of a celebration: the ten fireworks of a volley all bursting and a
// light-ray sweep in flight, every one of the thousand prepared stars on its way. The scene
// graph's update and render of that frame are timed against the same draw calls sent straight
// to SDL_RenderGeometry in the same run, and with the renderer's drawing switched off.
//
// Goal: scene/raw ratio → 1.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "effects/fireworks.h"
#include "effects/light_rays.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/display/ttf_text_engine.h"
#include "runtime/runtime.h"
#include "support/raw_replay.h"

namespace {

constexpr int kWidth = 540, kHeight = 960;

std::size_t visibleNodes(const rt::Node& n) {
  if (!n.visible) return 0;
  std::size_t count = 1;
  if (n.kind() == rt::NodeKind::Group) {
    for (const auto& child : static_cast<const rt::Group&>(n).children()) count += visibleNodes(*child);
  }
  return count;
}

void BM_VolleyAndRaysFrame(benchmark::State& state) {
  const std::filesystem::path resources = TESSALY_BENCH_RESOURCES;
  const auto documents = std::filesystem::temp_directory_path() / ("effects-bench-" + std::to_string(getpid()));
  {
    rt::RuntimeOptions o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.resources = resources;
    o.documents = documents;
    o.seed = 11;
    rt::Runtime runtime(o);
    tessaly::resetProcess();
    tessaly::initializeVariablesOnce();
    tessaly::prepareFireworks();
    tessaly::showLightRays();
    rt::Loop& loop = runtime.loop();
    loop.advance(360);
    // The volley's ten fireworks at their height together: every star has left (their
    // delays are under 40 ms) and none has landed (they fly at least 400 ms).
    for (int i = 0; i < 10; ++i) tessaly::showFirework(54.0 * i + 27, 96.0 * i + 48);
    loop.advance(41);  // and the sweep is at its fullest

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    rt::TtfTextEngine text(resources);
    auto renderer = std::make_unique<rt::Renderer>(sdl, resources, text);
    const rt::Node& stage = runtime.display().stage();

    // The same moment every time: the transitions are stepped to the frame's clock again.
    auto step = [&] { loop.runFrame(loop.now()); };
    tessaly::bench::measureSceneAgainstRaw(state, *renderer, sdl, {0, 0, 40, 255}, {step, &stage});
    state.counters["visible_objects"] = static_cast<double>(visibleNodes(stage));
    state.counters["transitions"] = static_cast<double>(loop.transitions().size());

    renderer.reset();
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    tessaly::resetProcess();
  }
  std::filesystem::remove_all(documents);
}
BENCHMARK(BM_VolleyAndRaysFrame)->Unit(benchmark::kMillisecond);

}  // namespace
