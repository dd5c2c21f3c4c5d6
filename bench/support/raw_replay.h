#pragma once
// The baseline of the drawing benchmarks: a frame's recorded draw calls sent straight to
// SDL, with nothing of the scene graph in between, timed against the scene graph's own frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <vector>

#include "runtime/display/renderer.h"

namespace tessaly::bench {

inline void replayDrawList(SDL_Renderer* sdl, const std::vector<rt::DrawBatch>& list, SDL_Color clear) {
  SDL_SetRenderDrawColor(sdl, clear.r, clear.g, clear.b, clear.a);
  SDL_RenderClear(sdl);
  for (const rt::DrawBatch& b : list) {
    SDL_RenderGeometry(sdl, b.texture, b.vertices.data(), static_cast<int>(b.vertices.size()), b.indices.data(),
                       static_cast<int>(b.indices.size()));
  }
  SDL_RenderFlush(sdl);
}

// Draws `frame` once to fill the caches and once recording its calls, then times it against
// the replay of those calls, and reports scene_ms, raw_ms, "scene/raw ratio", draw_calls and
// triangles.
inline void measureSceneAgainstRaw(benchmark::State& state, rt::Renderer& renderer, SDL_Renderer* sdl, SDL_Color clear,
                                   const std::function<void()>& frame) {
  frame();
  std::vector<rt::DrawBatch> list;
  renderer.setCapture(&list);
  renderer.resetStats();
  frame();
  renderer.setCapture(nullptr);
  const rt::RenderStats drawn = renderer.stats();

  using Clock = std::chrono::steady_clock;
  std::chrono::duration<double, std::milli> sceneTime{0}, rawTime{0};
  for (auto _ : state) {
    const auto t0 = Clock::now();
    frame();
    const auto t1 = Clock::now();
    replayDrawList(sdl, list, clear);
    rawTime += Clock::now() - t1;
    sceneTime += t1 - t0;
  }
  const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
  state.counters["scene_ms"] = sceneTime.count() / n;
  state.counters["raw_ms"] = rawTime.count() / n;
  state.counters["scene/raw ratio"] = sceneTime.count() / std::max(rawTime.count(), 1e-9);
  state.counters["draw_calls"] = static_cast<double>(drawn.drawCalls);
  state.counters["triangles"] = static_cast<double>(drawn.triangles);
}

}  // namespace tessaly::bench
