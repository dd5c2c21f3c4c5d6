#pragma once
// The baseline of the drawing benchmarks: a frame's recorded draw calls sent straight to
// SDL, with nothing of the scene graph in between, timed against the scene graph's own frame.
// Both draw the same frame: a scene that moves on is replayed from the calls of that very
// frame, recorded beforehand from the same start, so neither side draws more than the other.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "runtime/display/renderer.h"
#include "support/median.h"
#include "support/process_figures.h"

namespace tessaly::bench {

inline void replayDrawList(SDL_Renderer* sdl, const std::vector<rt::DrawBatch>& list, SDL_Color clear) {
  SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl);
  for (const rt::DrawBatch& b : list) {
    if (b.texture) SDL_SetTextureBlendMode(b.texture, b.blend);
    SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
  }
  SDL_RenderFlush(sdl);
}

// How a benchmark's scene is driven: `frame` steps it one frame on and draws it; `restart`
// puts it back to its first moment. A scene held still at one moment has one frame and no
// restart.
struct SceneFrames {
  std::function<void()> frame;
  std::function<void()> restart;
  int frames = 1;
};

// Records the calls of each frame of the cycle (after a first frame that fills the caches),
// then times every frame against the replay of its own calls, starting the cycle over
// (untimed) as it runs out. The two of a pair run in turns first (so that neither always
// finds the caches warmed by the other), on this thread's CPU clock. Reports the medians over
// the pairs: scene_ms, raw_ms and scene_graph_ms (the difference within each pair: the scene
// graph's cost with the raster taken out), and "scene/raw ratio" (of the totals), draw_calls,
// triangles.
inline void measureSceneAgainstRaw(benchmark::State& state, rt::Renderer& renderer, SDL_Renderer* sdl, SDL_Color clear,
                                   const SceneFrames& scene) {
  auto start = [&] {
    if (scene.restart) scene.restart();
    scene.frame();
  };
  start();
  std::vector<std::vector<rt::DrawBatch>> lists(static_cast<std::size_t>(std::max(scene.frames, 1)));
  renderer.resetStats();
  for (auto& list : lists) {
    renderer.setCapture(&list);
    scene.frame();
  }
  renderer.setCapture(nullptr);
  const rt::RenderStats drawn = renderer.stats();
  if (lists.size() > 1) start();

  std::vector<double> sceneTimes, rawTimes, differences;
  double sceneTotal = 0, rawTotal = 0;
  std::size_t next = 0;
  bool sceneFirst = true;
  for (auto _ : state) {
    if (next == lists.size()) {
      start();  // with a cold cache this frame is not one of those timed
      next = 0;
      sceneFirst = !sceneFirst;  // each frame of the cycle in the other order next time round
    }
    auto timed = [](auto&& draw) {
      const double t0 = threadCpuMs();
      draw();
      return threadCpuMs() - t0;
    };
    auto drawScene = [&] { scene.frame(); };
    auto drawRaw = [&] { replayDrawList(sdl, lists[next], clear); };
    double sceneMs = 0, rawMs = 0;
    if (sceneFirst) {
      sceneMs = timed(drawScene);
      rawMs = timed(drawRaw);
    } else {
      rawMs = timed(drawRaw);
      sceneMs = timed(drawScene);
    }
    sceneFirst = !sceneFirst;
    ++next;
    sceneTimes.push_back(sceneMs);
    rawTimes.push_back(rawMs);
    differences.push_back(sceneMs - rawMs);
    sceneTotal += sceneMs;
    rawTotal += rawMs;
  }
  const double frames = static_cast<double>(lists.size());
  state.counters["scene_ms"] = median(sceneTimes);
  state.counters["raw_ms"] = median(rawTimes);
  state.counters["scene_graph_ms"] = median(differences);
  state.counters["scene/raw ratio"] = sceneTotal / std::max(rawTotal, 1e-9);
  state.counters["draw_calls"] = static_cast<double>(drawn.drawCalls) / frames;
  state.counters["triangles"] = static_cast<double>(drawn.triangles) / frames;
}

}  // namespace tessaly::bench
