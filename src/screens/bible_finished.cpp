/*
 * Ends a completed run through the whole Bible: it raises the best accuracy if this run beat it,
 * starts the music, saves, clears the continue button and sets off three rounds of crowd sound and
 * fireworks. The "play again" pane is built at once but slides in only after the last round. It
 * hangs on the progress group and goes away with it; a release on it clears the screen's groups
 * and calls startGameOver.
 */
#include "screens/bible_finished.h"

#include <cmath>

#include "audio/audio_state.h"
#include "audio/crowd_and_fireworks.h"
#include "audio/music.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "effects/fireworks.h"
#include "match/match_state.h"
#include "online/access_db.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/more_lives_and_gold.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

// Moves only y, easing out towards the target; delay and ms are both in milliseconds.
void slideTo(const std::shared_ptr<rt::Node>& node, float y, double delay, double ms) {
  rt::TransitionSpec tween;
  tween.to.y = y;
  tween.delay = delay;
  tween.time = ms;
  tween.easing = rt::Easing::OutCubic;
  loop().transition(node, tween);
}

// The title waits below the screen; the second cheer brings it back to its place.
void sendTitleDown() {
  auto title = audioState.progressTitle_D.lock();
  if (!title) return;
  if (auto* text = dynamic_cast<rt::Text*>(title.get())) text->setText("Game Over!");
  title->anchorX = 0.5f;
  title->x = f(layoutUnits.MW);
  // Home is stored after x is centred but before y changes. Stored any later, it would be the spot
  // below the screen, and the title could not be brought back to its place.
  audioState.progressTitleHomeX = title->x;
  audioState.progressTitleHomeY = title->y;
  title->y = f(layoutUnits.H);
}

void removeContinueButton() {
  // Cancelled first, so that the transition does not go on working on nodes that the next lines
  // remove.
  loop().cancel(matchState.continueTransition);
  matchState.continueCircles_D.remove();
  uiState.continue_B.remove();
  matchState.continue_C.remove();
  matchState.G_continue.remove();
}

// Text and pane are first made at y 0, because the pane's height and both resting places depend on
// the measured height of the wrapped text.
void showPlayAgainPane() {
  rt::Group* progress = screenGroups.G_progress.get();
  auto& display = rt::app().display();
  const std::string message = "Play from the Start Again and Try to Beat Your Best Accuracy of " +
                              logText(G.bestFinishedAccuracy.number()) + "%!";
  auto text = display.newText(
      progress, message, f(layoutUnits.MW), 0,
      {layoutUnits.fonts[2], f(0.8 * layoutUnits.mainFontSize), f(0.9 * layoutUnits.W), rt::TextAlign::Center});
  text->name = "playAgain";
  text->anchorX = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 1);
  const float height = text->boxSize().y;
  auto pane = display.newRoundedRect(progress, f(layoutUnits.W05), 0, f(0.9 * layoutUnits.W),
                                     height + f(layoutUnits.H06), f(0.2 * layoutUnits.mainFontSize));
  pane->name = "playAgainPane";
  pane->fill = rt::Paint::solid(layoutUnits.color0a);
  pane->strokeColor = {1, 1, 1, 1};
  pane->strokeWidth = std::floor(0.5f * f(layoutUnits.H01)) + 1;
  // The text had to be made before the pane to be measured, so it would otherwise lie underneath
  // it.
  text->toFront();

  const float textY = f(layoutUnits.H) - 2 * height - f(layoutUnits.H05);
  // Both start exactly one screen height above their resting places and share one delay and
  // duration, so they come down as a single piece.
  text->y = textY - f(layoutUnits.H);
  pane->y = textY - f(layoutUnits.H03) - f(layoutUnits.H);
  slideTo(text, textY, 5000, 2000);
  slideTo(pane, textY - f(layoutUnits.H03), 5000, 2000);

  fw_buttonTouch(
      pane,
      [](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        screenGroups.G_progress.remove();
        screenGroups.G_icons.remove();
        screenGroups.G_movingBackground.remove();
        startGameOver();
      },
      "playAgain");
}

}  // namespace

void showWholeBibleFinished() {
  zprint('v', "The whole Bible is finished");
  // Done before the save and before the pane is built, since both read the best accuracy. A run
  // that only equals the best changes nothing.
  if (G.accuracy.number() > G.bestFinishedAccuracy.number()) G.bestFinishedAccuracy = G.accuracy.number();
  playMusic(screensState.startGameMusic, -1, 0, 0);
  saveGame();
  sendCommandAfter(10, "getBestFinishedAccuracy");
  sendTitleDown();
  removeContinueButton();
  showPlayAgainPane();
  playCrowdSound(1);
  do10Fireworks();
  // With the round just started, the cheers fall at 0, 1700 and 3650 ms, all before the pane sets
  // off at 5000 ms.
  for (double at : {1700.0, 3650.0}) {
    go2(Step{at, "cheer", [] {
               playCrowdSound();
               do10Fireworks();
             }});
  }
}

}  // namespace tessaly
