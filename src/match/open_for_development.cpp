/*
 * Opens the match screen on request: it looks every 100 ms whether the start-up has finished, then
 * queues a step that takes the splash down and builds the match.
 */
#include "match/open_for_development.h"

#include "frame/go2.h"
#include "frame/variables.h"
#include "match/match_screen.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

// The start-up hands over this long after it has finished.
constexpr double kAfterHandOver = 2001 + 100;

void openWhenStarted() {
  if (!processFlags.finallyFinishedInit) {
    rt::app().loop().after(100, openWhenStarted);
    return;
  }
  go2(Step{kAfterHandOver, "matchScreen", [] {
             V.G_splash.remove();
             matchScreen();
           }});
}

}  // namespace

std::string openScreenForDevelopment(const std::string& name) {
  // An unknown name returns here, before any polling is started.
  if (name != "match") return "--open: no screen called \"" + name + "\" can be opened";
  openWhenStarted();
  return {};
}

}  // namespace tessaly
