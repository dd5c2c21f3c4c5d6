/*
 * Celebrates a new level with three lines of text, fireworks, crowd sound and a button that leads
 * on. levelUpScreen builds the group below the visible area, hands it to the screen transition and
 * then raises G.level by the difference. The button goes to the spin screen if the player has a
 * life left, otherwise on to what follows the progress and ranking screen. When all verses are
 * being tested, the level is raised and the celebration skipped.
 */
#include "screens/level_up_screen.h"

#include "audio/audio_state.h"
#include "audio/crowd_and_fireworks.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "economy/counters.h"
#include "effects/effects_state.h"
#include "effects/reward_fireworks.h"
#include "match/completion.h"
#include "online/access_db.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/records_state.h"
#include "ui/buttons.h"
#include "ui/keyboard_play.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

// Adds a centred line that starts invisible and fades in after 250 ms. The caller's three lines
// start together but take about 417, 833 and 1250 ms, so they are complete one after another, at
// roughly 667, 1083 and 1500 ms.
std::shared_ptr<rt::Text> fadingText(rt::Group& group, const std::string& text, int font, double size, double y,
                                     double fadeMs) {
  auto line = rt::app().display().newText(
      &group, text, f(layoutUnits.MW), f(y),
      {layoutUnits.fonts[static_cast<std::size_t>(font)], f(size), f(0.95 * layoutUnits.W), rt::TextAlign::Center});
  line->anchorX = 0.5f;
  line->fill = rt::Paint::solid(1, 1, 0);
  line->alpha = 0;
  rt::TransitionSpec appear;
  appear.to.alpha = 1;
  appear.delay = 250;
  appear.time = fadeMs;
  loop().transition(line, appear);
  return line;
}

// Shared by the touch handler and the automatic press, so both leave the same flag and take the
// same way on.
void greatPressed() {
  effectsState.levelUpGreatButtonPressed = true;
  playSound(audioState.s_newselection, 0.5);
  if (G.lives.number() >= 1) {
    goToScreen("spinScreen");
  } else {
    go2(Step{1, "go2AfterProgressRankingScreen", go2AfterProgressRankingScreen});
  }
}

void showGreatButton(rt::Group& group) {
  auto& display = rt::app().display();
  auto label = display.newText(&group, "Great!", f(layoutUnits.MW), f(0.9 * layoutUnits.H),
                               {layoutUnits.fonts[2], f(layoutUnits.mainFontSize)});
  label->anchorX = label->anchorY = 0.5f;
  // The bar is sized from the finished label, so the label has to be made first: 100 by 40 gives a
  // bar of 125 by 52 with corners of 16. Being added later, the bar would cover the text, hence
  // label->toFront() below.
  const rt::Vec2 size = label->boxSize();
  auto bar = display.newRoundedRect(&group, f(layoutUnits.MW), label->y, 1.25f * size.x, 1.3f * size.y, 0.4f * size.y);
  bar->name = "greatButton";
  bar->anchorX = bar->anchorY = 0.5f;
  bar->fill = rt::Paint::solid(layoutUnits.color0a);
  bar->strokeColor = layoutUnits.strokeColor1a;
  bar->strokeWidth = std::max(1.0f, f(layoutUnits.H003));
  label->toFront();
  fw_buttonTouch(
      bar,
      [](const rt::TouchEvent& e) {
        // Acts on release; the other touch phases are ignored here.
        if (e.phase == rt::TouchPhase::Ended) greatPressed();
      },
      "Great!");
  makeMainAction(*bar);
  if (processFlags.automationMode) {
    rt::Ref<rt::Rect> ref = bar;
    // In automatic play the button presses itself after two seconds, unless it has gone or been
    // disabled by then. It is disabled before the press is carried out.
    loop().after(2000, [ref] {
      auto button = ref.lock();
      if (!button || !button->enabled) return;
      button->enabled = false;
      greatPressed();
    });
  }
}

}  // namespace

void levelUpScreen(int newLevel) {
  zprint('T', "levelUpScreen ", newLevel);
  rt::trace("screen", "levelUpScreen " + std::to_string(newLevel));
  effectsState.levelUpGreatButtonPressed = false;
  // Taken before G.level changes: from level 4 to a new level 5 it is 1. At 0 or below nothing is
  // added, so a call with a level already reached does not lower the record.
  const int rise = newLevel - static_cast<int>(G.level.number());
  // This way out comes before any music or group is made, so there is nothing to take down.
  if (recordsState.testAllVerses) {
    if (rise > 0) addToLevel(rise);
    go2AfterProgressRankingScreen();
    return;
  }
  playMusic(screensState.levelUpMusic, 0, 0, 2000);
  screenGroups.G_levelUp.remove();
  auto group = rt::app().display().newGroup();
  group->name = "G_levelUp";
  group->y = f(layoutUnits.H);
  screenGroups.G_levelUp = group;

  fadingText(*group, "Congratulations!", 3, 1.2 * layoutUnits.mainFontSize, 0.2 * layoutUnits.H, 2500.0 / 6)->name =
      "congratulations";
  fadingText(*group, "You have\nLeveled Up!", 4, layoutUnits.mainFontSize, 0.35 * layoutUnits.H, 2500.0 / 3)->name =
      "leveledUp";
  auto level = fadingText(*group, "Level " + std::to_string(newLevel), 5, 1.5 * layoutUnits.mainFontSize,
                          0.55 * layoutUnits.H, 1250);
  level->name = "newLevel";
  showGreatButton(*group);
  showRewardFireworks(*level);
  showCloseButton("levelUpScreen", *group);

  groupsOutReplacedBy("levelUpScreen");
  groupsIn(1, {{1, "G_levelUp", screenGroups.G_levelUp}});
  // The order matters: the icons are raised after the group and so stay above it.
  group->toFront();
  if (auto* icons = screenGroups.G_icons.get()) icons->toFront();

  // The text above shows newLevel rather than G.level, so the record can be raised after the
  // screen is built.
  if (rise > 0) addToLevel(rise);
  playCrowdSound(3);
  sendCommandAfter(1, "updateMainGameVariables");
  reportPage(12);
}

}  // namespace tessaly
