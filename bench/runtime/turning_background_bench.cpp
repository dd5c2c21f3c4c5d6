// The start-up's turning background (a picture three screens wide and two high, turning
// behind everything) drawn at 1080 × 1920 by the software renderer, against a plain copy of
// the same picture unturned (the part of it on screen, scaled into place) in the same run;
// and the heap allocations the drawn frame makes.
//
// Goal: turned/plain ratio ≤ 2, and no allocation per frame (alloc_per_frame and
// alloc_bytes_per_frame 0).
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <string>

#include "base/screen_groups.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/display/ttf_text_engine.h"
#include "runtime/runtime.h"
#include "screens/splash_screen.h"
#include "support/allocation_count.h"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

void BM_TurningBackground(benchmark::State& state) {
  const std::filesystem::path resources = TESSALY_BENCH_RESOURCES;
  const auto documents = std::filesystem::temp_directory_path() / ("turning-bench-" + std::to_string(getpid()));
  {
    rt::RuntimeOptions o;
    o.headless = true;
    o.width = kWidth;
    o.height = kHeight;
    o.resources = resources;
    o.documents = documents;
    rt::Runtime runtime(o);
    tessaly::resetProcess();
    tessaly::initializeVariablesOnce();
    tessaly::startMovingBackground();
    rt::Node* picture = nullptr;
    for (const auto& child : tessaly::screenGroups.G_movingBackground.get()->children()) {
      if (child->name == "turningBackground") picture = child.get();
    }
    if (!picture) return state.SkipWithError("no turning background");

    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* sdl = SDL_CreateSoftwareRenderer(surface);
    {
      rt::TtfTextEngine text(resources);
      rt::Renderer renderer(sdl, resources, text);
      const rt::Node& stage = runtime.display().stage();
      SDL_Texture* plain = IMG_LoadTexture(sdl, (resources / "images/bg.jpg").c_str());
      // The plain copy: the part of the unturned picture that lands on screen, scaled there.
      const rt::Bounds unturned = picture->contentBounds();
      int textureW = 0, textureH = 0;
      SDL_QueryTexture(plain, nullptr, nullptr, &textureW, &textureH);
      const float perPixelX = static_cast<float>(textureW) / unturned.width();
      const float perPixelY = static_cast<float>(textureH) / unturned.height();
      const SDL_Rect part{static_cast<int>(-unturned.xMin * perPixelX), static_cast<int>(-unturned.yMin * perPixelY),
                          static_cast<int>(kWidth * perPixelX), static_cast<int>(kHeight * perPixelY)};
      const SDL_FRect place{0, 0, kWidth, kHeight};
      auto clear = [&] {
        SDL_SetRenderDrawColor(sdl, 0, 0, 0, 255);
        SDL_RenderClear(sdl);
      };
      auto turned = [&] {
        picture->rotation -= 0.5f;  // on the move, as it is on screen
        clear();
        renderer.draw(stage);
        SDL_RenderFlush(sdl);
      };
      turned();  // loads the picture

      using Clock = std::chrono::steady_clock;
      std::chrono::duration<double, std::milli> turnedTime{0}, plainTime{0};
      tessaly::bench::Allocations allocated;
      for (auto _ : state) {
        const auto t0 = Clock::now();
        tessaly::bench::CountAllocations count;
        turned();
        const tessaly::bench::Allocations frame = count.stop();
        const auto t1 = Clock::now();
        clear();
        SDL_RenderCopyF(sdl, plain, &part, &place);
        SDL_RenderFlush(sdl);
        plainTime += Clock::now() - t1;
        turnedTime += t1 - t0;
        allocated.count += frame.count;
        allocated.bytes += frame.bytes;
      }
      const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
      state.counters["turned_ms"] = turnedTime.count() / n;
      state.counters["plain_ms"] = plainTime.count() / n;
      state.counters["turned/plain ratio"] = turnedTime.count() / std::max(plainTime.count(), 1e-9);
      state.counters["alloc_per_frame"] = static_cast<double>(allocated.count) / n;
      state.counters["alloc_bytes_per_frame"] = static_cast<double>(allocated.bytes) / n;
      SDL_DestroyTexture(plain);
    }
    SDL_DestroyRenderer(sdl);
    SDL_FreeSurface(surface);
    tessaly::resetProcess();
  }
  std::filesystem::remove_all(documents);
}
BENCHMARK(BM_TurningBackground)->Unit(benchmark::kMillisecond);

}  // namespace
