// The browser's real-time loop: the page calls a frame at each of its animation frames, and
// the program returns to the page in between. Nothing after runWindowed() runs: the runtime
// lives as long as the page.
#include <SDL.h>
#include <emscripten.h>

#include <algorithm>
#include <cstdio>
#include <exception>

#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "runtime/web/page.h"

namespace rt {

namespace {

struct PageLoop {
  Runtime* runtime;
  Uint64 started;
  Millis firstAt = 0;
  bool firstFrameTold = false;
};

void frame(void* state) {
  auto& page = *static_cast<PageLoop*>(state);
  try {
    const auto elapsed = static_cast<Millis>(SDL_GetTicks64() - page.started);
    page.runtime->loop().runFrame(std::max(elapsed, page.firstAt), [&page] { page.runtime->render(); });
  } catch (const std::exception& e) {
    std::fprintf(stderr, "tessaly: %s\n", e.what());
    emscripten_cancel_main_loop();
    return;
  }
  if (!page.firstFrameTold) {
    page.firstFrameTold = true;
    tessaly_first_frame_shown();
  }
  if (page.runtime->loop().quitRequested()) emscripten_cancel_main_loop();
}

}  // namespace

int Runtime::runWindowed() {
  // The Bible texts arrive after the first frame, and every way into a passage starts with a
  // touch: until they are in, the touches wait in SDL's queue, so none reaches a screen that
  // would read a book not yet there. The page says it is loading when one is made.
  loop_->addFrameHook(
      [this] {
        if (tessaly_play_texts_ready()) pumpEvents();
      },
      Loop::Stage::Input);
  auto* page = new PageLoop{this, SDL_GetTicks64(), loop_->firstFrameAt()};  // as long as the page
  // Paced by the page's animation frames; the call does not return.
  emscripten_set_main_loop_arg(&frame, page, 0, 1);
  return 0;
}

}  // namespace rt
