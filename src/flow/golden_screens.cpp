/*
 * Lays out named screens in a repeatable state, so that their display trees can be compared from
 * run to run. openGoldenScreen finds the entry by name, resets the process, fills V and then calls
 * the entry's own set-up function, which lays the screen out.
 */
#include "flow/golden_screens.h"

#include <algorithm>

#include "base/screen_registry.h"
#include "effects/fireworks.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "flow/variables.h"
#include "runtime/runtime.h"
#include "screens/match_screen.h"
#include "state/gamer_fields.h"
#include "ui/message_window.h"

namespace tessaly {

const std::vector<GoldenScreen>& goldenScreens() {
  static const std::vector<GoldenScreen> screens = {
      {"splash",
       [] {
         V.reset();  // the start runs before any V exists
         // entry only schedules the first start, and does so because resetProcess has cleared
         // startGameFromHere; the loop must run before the splash appears.
         entry();
       }},
      {"match",
       [] {
         setUnsetGamerVariables();
         // The fixed seed has to come before the layout calls, so that anything they draw at
         // random repeats.
         rt::app().random().seed(7);
         prepareFireworks();
         matchScreen();
       }},
      {"title",
       [] {
         setUnsetGamerVariables();
         rt::app().random().seed(7);
         openScreen("titleScreen");
       }},
      {"progress",
       [] {
         setUnsetGamerVariables();
         rt::app().random().seed(7);
         openScreen("progressAndRankingScreen");
       }},
      {"review",
       [] {
         setUnsetGamerVariables();
         rt::app().random().seed(7);
         prepareFireworks();
         openScreen("reviewRound", {"43:3:16"});
       }},
      {"settings",
       [] {
         setUnsetGamerVariables();
         openScreen("settingsScreen");
       }},
      {"message",
       [] {
         setUnsetGamerVariables();
         displayMessage(
             {.text = "Get more lives", .fullScreen = true, .choices = {{"Trade gold", {}}, {"Not now", {}}}});
       }},
  };
  return screens;
}

const GoldenScreen* findGoldenScreen(const std::string& name) {
  const auto& screens = goldenScreens();
  const auto found =
      std::find_if(screens.begin(), screens.end(), [&](const GoldenScreen& s) { return s.name == name; });
  // The table is static, so the pointer stays valid for the rest of the run.
  return found == screens.end() ? nullptr : &*found;
}

bool openGoldenScreen(const std::string& name) {
  const GoldenScreen* screen = findGoldenScreen(name);
  // An unknown name returns before the reset and leaves the running state as it was.
  if (!screen) return false;
  resetProcess();
  initializeVariablesOnce();
  screen->open();
  return true;
}

}  // namespace tessaly
