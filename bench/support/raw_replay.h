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

// How a benchmark's scene is driven: `step` moves it one frame on (its transitions and timers),
// `stage` is what is drawn; `restart` puts it back to its first moment. A scene held still at
// one moment has one frame and no restart.
struct SceneFrames {
  std::function<void()> step;
  const rt::Node* stage = nullptr;
  std::function<void()> restart;
  int frames = 1;
};

// Records the calls of each frame of the cycle (after a first frame that fills the caches),
// then times every frame against the replay of its own calls, starting the cycle over
// (untimed) as it runs out. The two of a pair run in turns first (so that neither always
// finds the caches warmed by the other), on this thread's CPU clock. Then times as many
// frames again with the renderer's drawing switched off: the scene graph steps, lays out and
// builds every call, and SDL is given none of them.
// Reports the medians: scene_ms and raw_ms over the pairs, scene_graph_ms over the frames
// without drawing (the scene graph's cost with the raster taken out); "scene/raw ratio" (of
// the pairs' totals), draw_calls, triangles.
inline void measureSceneAgainstRaw(benchmark::State& state, rt::Renderer& renderer, SDL_Renderer* sdl, SDL_Color clear,
                                   const SceneFrames& scene) {
  auto frame = [&] {
    scene.step();
    SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
    SDL_RenderClear(sdl);
    renderer.draw(*scene.stage);
    SDL_RenderFlush(sdl);
  };
  auto start = [&] {
    if (scene.restart) scene.restart();
    frame();
  };
  start();
  std::vector<std::vector<rt::DrawBatch>> lists(static_cast<std::size_t>(std::max(scene.frames, 1)));
  renderer.resetStats();
  for (auto& list : lists) {
    renderer.setCapture(&list);
    frame();
  }
  renderer.setCapture(nullptr);
  const rt::RenderStats drawn = renderer.stats();
  if (lists.size() > 1) start();

  auto timed = [](auto&& draw) {
    const double t0 = threadCpuMs();
    draw();
    return threadCpuMs() - t0;
  };
  std::vector<double> sceneTimes, rawTimes;
  double sceneTotal = 0, rawTotal = 0;
  std::size_t next = 0;
  bool sceneFirst = true;
  for (auto _ : state) {
    if (next == lists.size()) {
      start();  // with a cold cache this frame is not one of those timed
      next = 0;
      sceneFirst = !sceneFirst;  // each frame of the cycle in the other order next time round
    }
    auto drawRaw = [&] { replayDrawList(sdl, lists[next], clear); };
    double sceneMs = 0, rawMs = 0;
    if (sceneFirst) {
      sceneMs = timed(frame);
      rawMs = timed(drawRaw);
    } else {
      rawMs = timed(drawRaw);
      sceneMs = timed(frame);
    }
    sceneFirst = !sceneFirst;
    ++next;
    sceneTimes.push_back(sceneMs);
    rawTimes.push_back(rawMs);
    sceneTotal += sceneMs;
    rawTotal += rawMs;
  }

  std::vector<double> sceneGraphTimes;
  renderer.setSendingToSdl(false);
  start();
  for (std::size_t i = 0, n = 0; i < sceneTimes.size(); ++i, ++n) {
    if (n == lists.size()) {
      start();
      n = 0;
    }
    sceneGraphTimes.push_back(timed([&] {
      scene.step();
      renderer.draw(*scene.stage);
    }));
  }
  renderer.setSendingToSdl(true);

  const double frames = static_cast<double>(lists.size());
  state.counters["scene_ms"] = median(sceneTimes);
  state.counters["raw_ms"] = median(rawTimes);
  state.counters["scene_graph_ms"] = median(sceneGraphTimes);
  state.counters["scene/raw ratio"] = sceneTotal / std::max(rawTotal, 1e-9);
  state.counters["draw_calls"] = static_cast<double>(drawn.drawCalls) / frames;
  state.counters["triangles"] = static_cast<double>(drawn.triangles) / frames;
}

}  // namespace tessaly::bench
