/*
 * Stages the ending on the progress screen that is already up: the result is settled and saved,
 * the title is parked below the screen, the continue button goes, a pane drops in, and three
 * rounds of cheering and fireworks start. The steps share the nodes and groups held in V,
 * including the title's resting place. The best accuracy has to be updated before the pane is
 * built, because its text quotes that number. A tap on the pane clears the progress groups and
 * calls startGameOver.
 */
#include "screens/bible_finished.h"

#include <cmath>

#include "audio/crowd_and_fireworks.h"
#include "audio/music.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/variables.h"
#include "effects/fireworks.h"
#include "online/access_db.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/more_lives_and_gold.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

float f(double v) { return static_cast<float>(v); }

rt::Loop& loop() { return rt::app().loop(); }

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
  auto title = V.progressTitle_D.lock();
  if (!title) return;
  if (auto* text = dynamic_cast<rt::Text*>(title.get())) text->setText("Game Over!");
  title->anchorX = 0.5f;
  title->x = f(V.MW);
  // The resting place must be stored before y is overwritten below, or the title's way back is
  // lost.
  V.progressTitleHomeX = title->x;
  V.progressTitleHomeY = title->y;
  title->y = f(V.H);
}

void removeContinueButton() {
  loop().cancel(V.continueTransition);
  V.continueCircles_D.remove();
  V.continue_B.remove();
  V.continue_C.remove();
  V.G_continue.remove();
}

void showPlayAgainPane() {
  rt::Group* progress = V.G_progress.get();
  auto& display = rt::app().display();
  const std::string message = "Play from the Start Again and Try to Beat Your Best Accuracy of " +
                              logText(G.bestFinishedAccuracy.number()) + "%!";
  auto text = display.newText(progress, message, f(V.MW), 0,
                              {V.fonts[2], f(0.8 * V.mainFontSize), f(0.9 * V.W), rt::TextAlign::Center});
  text->name = "playAgain";
  text->anchorX = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 1);
  const float height = text->boxSize().y;
  auto pane = display.newRoundedRect(progress, f(V.W05), 0, f(0.9 * V.W), height + f(V.H06), f(0.2 * V.mainFontSize));
  pane->name = "playAgainPane";
  pane->fill = rt::Paint::solid(V.color0a);
  pane->strokeColor = {1, 1, 1, 1};
  pane->strokeWidth = std::floor(0.5f * f(V.H01)) + 1;
  text->toFront();

  // Both nodes start exactly one screen height above their resting places and fall with the same
  // delay and duration, so the text keeps its position inside the pane on the way down.
  const float textY = f(V.H) - 2 * height - f(V.H05);
  text->y = textY - f(V.H);
  pane->y = textY - f(V.H03) - f(V.H);
  slideTo(text, textY, 5000, 2000);
  slideTo(pane, textY - f(V.H03), 5000, 2000);

  fw_buttonTouch(
      pane,
      [](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        V.G_progress.remove();
        V.G_icons.remove();
        V.G_movingBackground.remove();
        startGameOver();
      },
      "playAgain");
}

}  // namespace

void showWholeBibleFinished() {
  zprint('v', "The whole Bible is finished");
  // The best value can only rise: after a 91, a run of 88 leaves 91 in place.
  if (G.accuracy.number() > G.bestFinishedAccuracy.number()) G.bestFinishedAccuracy = G.accuracy.number();
  playMusic(V.startGameMusic, -1, 0, 0);
  saveGame();
  sendCommandAfter(10, "getBestFinishedAccuracy");
  sendTitleDown();
  removeContinueButton();
  showPlayAgainPane();
  playCrowdSound(1);
  do10Fireworks();
  // With the round started just above, these two make three.
  for (double at : {1700.0, 3650.0}) {
    go2(Step{at, "cheer", [] {
               playCrowdSound();
               do10Fireworks();
             }});
  }
}

}  // namespace tessaly
