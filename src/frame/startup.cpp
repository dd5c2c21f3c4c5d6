#include "frame/startup.h"

#include "frame/diagnostics.h"
#include "frame/variables.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {
// The start-up background lives outside V: V is rebuilt by the start it waits for.
rt::Ref<rt::Rect> startupBackground;
}  // namespace

void entry() {
  auto& app = rt::app();
  processFlags.startTime = 0;
  auto background = app.display().newRect(nullptr, 0, 0, app.display().width(), app.display().height());
  background->name = "startupBackground";
  background->fill = rt::Paint::solid(21 / 255.0f, 0, 193 / 255.0f);
  startupBackground = background;
  if (!processFlags.startGameFromHere) {
    processFlags.startGameFromHere = true;
    processFlags.startTime = app.loop().now();
    zprint('a', "VERY, VERY FIRST startGame");
    app.loop().after(1, startGame);
  }
}

void startGame() { zprint('T', "******************** startGame"); }

}  // namespace tessaly
