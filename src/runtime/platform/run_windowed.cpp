// The desktop's real-time loop: frames paced by the display, or by the clock without vsync.
#include <SDL.h>
#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>

#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/display/renderer.h"
#include "runtime/platform/freed_memory.h"
#include "runtime/runtime.h"
#include "runtime/runtime_sdl.h"

namespace rt {

namespace {

// The icon waits until the first screens are up: they come first.
constexpr Millis kWindowIconAfter = 1000;
// A screen that goes frees its textures (a software GL keeps them in the heap) among blocks
// still in use, and glibc keeps those freed pages resident until it is asked to return them.
constexpr Millis kReturnFreedMemoryEvery = 2000;

// VmRSS and VmHWM of this process in kB, for the benchmarks' probe.
std::pair<long, long> residentAndPeakKB() {
  std::ifstream status("/proc/self/status");
  long resident = 0, peak = 0;
  for (std::string line; std::getline(status, line);) {
    if (line.starts_with("VmRSS:")) resident = std::atol(line.c_str() + 6);
    if (line.starts_with("VmHWM:")) peak = std::atol(line.c_str() + 6);
  }
  return {resident, peak};
}

// With TESSALY_QUIT_SMAPS=FILE the probe also leaves where the memory is: the process's
// mappings, the textures the renderer holds and glibc's view of its heap.
void writeMemoryBreakdown(const char* file, const Renderer& renderer) {
  std::FILE* out = std::fopen(file, "w");
  if (!out) return;
  const Renderer::TextureHoldings t = renderer.textureHoldings();
  std::fprintf(out,
               "text_lines %zu text_kB %.0f text_drawn_kB %.0f pictures %zu pictures_kB %.0f pictures_drawn_kB %.0f\n",
               t.textLines, t.textBytes / 1024, t.textDrawnBytes / 1024, t.pictures, t.pictureBytes / 1024,
               t.pictureDrawnBytes / 1024);
  std::fprintf(out, "batches_kB %zu\n", renderer.batchBytes() / 1024);
  renderer.listTextLines(out);
  const struct mallinfo2 heap = mallinfo2();
  std::fprintf(out, "heap_arena_kB %zu heap_in_use_kB %zu heap_free_kB %zu heap_mmapped_kB %zu heap_mmaps %zu\n",
               heap.arena / 1024, heap.uordblks / 1024, heap.fordblks / 1024, heap.hblkhd / 1024, heap.hblks);
  std::ifstream smaps("/proc/self/smaps");
  for (std::string line; std::getline(smaps, line);) std::fprintf(out, "%s\n", line.c_str());
  std::fclose(out);
}

bool showsVisible(const Node& n, const std::string& name) {
  if (!n.visible) return false;
  if (n.name == name) return true;
  if (n.kind() != NodeKind::Group) return false;
  const auto& kids = static_cast<const Group&>(n).children();
  return std::any_of(kids.begin(), kids.end(), [&](const auto& c) { return showsVisible(*c, name); });
}

}  // namespace

int Runtime::runWindowed() {
  const Uint64 started = SDL_GetTicks64();
  loop_->addFrameHook([this] { pumpEvents(); }, Loop::Stage::Input);
  // The benchmarks' probe: once a frame showing the object of this name has been presented
  // (and the game has run TESSALY_QUIT_NOT_BEFORE ms), say when (CLOCK_MONOTONIC, ns) and how
  // much memory the process holds (resident and peak, kB), and stop.
  const char* probe = std::getenv("TESSALY_QUIT_WHEN_SHOWN");
  const std::string quitWhenShown = probe ? probe : "";
  const char* notBefore = std::getenv("TESSALY_QUIT_NOT_BEFORE");
  const double quitNotBefore = notBefore ? std::atof(notBefore) : 0;
  bool iconShown = false;
  Millis freedReturnedAt = 0;
  const auto present = [&] {
    render();
    if (!iconShown && loop_->now() >= kWindowIconAfter) {
      iconShown = true;
      setWindowIcon();
    }
    if (loop_->now() - freedReturnedAt >= kReturnFreedMemoryEvery) {
      freedReturnedAt = loop_->now();
      returnFreedMemory();
    }
    if (!quitWhenShown.empty() && loop_->now() >= quitNotBefore && showsVisible(display_->stage(), quitWhenShown)) {
      timespec now{};
      clock_gettime(CLOCK_MONOTONIC, &now);
      const auto [resident, peak] = residentAndPeakKB();
      std::printf("shown %lld %ld %ld\n", static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec, resident,
                  peak);
      std::fflush(stdout);
      // Gone at once, freeing nothing: a heap profiler then counts what was held at this frame.
      if (const char* breakdown = std::getenv("TESSALY_QUIT_SMAPS")) {
        writeMemoryBreakdown(breakdown, *renderer_);
        std::_Exit(0);
      }
      loop_->requestQuit();
    }
  };
  const Millis firstAt = loop_->firstFrameAt();
  while (!loop_->quitRequested()) {
    const auto elapsed = static_cast<Millis>(SDL_GetTicks64() - started);
    loop_->runFrame(std::max(elapsed, firstAt), present);
    if (sdl_->vsync) continue;  // presenting waited for the display already
    const Uint64 spent = SDL_GetTicks64() - started;
    const double frameEnd = std::ceil(static_cast<double>(spent) / Loop::kFrame) * Loop::kFrame;
    if (frameEnd > static_cast<double>(spent)) SDL_Delay(static_cast<Uint32>(frameEnd - static_cast<double>(spent)));
  }
  return 0;
}

}  // namespace rt
