/*
 * Runs the clock of a passage as a chain of single steps: showCountdown takes a second off,
 * redraws the number, bar and warning circle, and schedules doShowCountdownAgain, which calls it
 * back with the step length and mode kept in matchState. A pause stops the seconds but not the
 * chain; a missing match group, no lives left or a clicked bolt ends it. At 0 timeOut leads, by
 * way of the banner and possibly the missed words, to the progress screen or the end of the review
 * passage. matchScreenEnding keeps a passage that is already ending from timing out.
 */
#include "match/countdown.h"

#include <cmath>

#include "audio/music.h"
#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "economy/counters.h"
#include "economy/economy_state.h"
#include "match/learning_aids.h"
#include "match/match_state.h"
#include "match/review_record.h"
#include "match/review_round.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

void moveBar(double ms) {
  auto bar = matchState.timerRect_D.lock();
  if (!bar) return;
  loop().cancel(matchState.timerTransition);
  rt::TransitionSpec tween;
  // Divided by the maximum plus one, so the bar falls short of the full width even at the maximum.
  // With W = 1000, a maximum of 99 and 30 seconds left it goes to 300. The tween lasts as long as
  // the step, so the bar arrives about when the next second is taken.
  tween.to.width = f(layoutUnits.W / (matchState.maxCountDownTimer + 1) * matchState.countdownTimer);
  tween.time = ms;
  matchState.timerTransition = loop().transition(bar, tween);
}

bool firstBlankStillOpen() {
  return matchState.currentBlank && !matchState.wordBlankPositionsInLegalWords.empty() &&
         *matchState.currentBlank == matchState.wordBlankPositionsInLegalWords.front();
}

// Shown in at most three passages, and again wherever the clock runs low before the first blank is filled.
void maybeShowHourglassHint() {
  // A review shows no hourglass to recommend.
  if (matchState.hourglassRecommendation || matchState.matchScreenEnding || matchState.countdownTimer >= 10 ||
      inReviewRound())
    return;
  // Once the count has reached 3, the hint needs the first blank to be still open. The count is
  // raised below by the showing itself, not by a click on the hourglass.
  if (!firstBlankStillOpen() && G.hourglassClicks.number() >= 3) return;
  matchState.hourglassRecommendation = true;
  // Set before the alert opens: the steps go on underneath it but take no seconds until the alert
  // is answered.
  matchState.pauseCountdownTimer = true;
  G.hourglassClicks = G.hourglassClicks.number() + 1;
  showAlert("Get More Time", "To get more time, click the Hourglass icon at the bottom of screen!", {"Okay"},
            [](const rt::AlertAnswer&) { matchState.pauseCountdownTimer = false; });
}

// The banner goes with the match it belongs to when the progress screen takes over.
void removeOutOfTimeBanner() {
  auto& stage = rt::app().display().stage();
  // Collected first and removed afterwards, since removeSelf changes the list of children the loop
  // walks through.
  std::vector<std::shared_ptr<rt::Node>> banners;
  for (const auto& child : stage.children()) {
    if (child->name == "outOfTimeBanner") banners.push_back(child);
  }
  for (const auto& banner : banners) banner->removeSelf();
}

void showOutOfTimeBanner() {
  // The banner is called up by a delayed step, and the match may have gone by then.
  if (!screenGroups.G_match.present()) return;
  auto& display = rt::app().display();
  // Its own group on top of the stage: the large lives number and the heart flying off the top
  // bar at the same moment would otherwise pass over it.
  auto banner = display.newGroup();
  banner->name = "outOfTimeBanner";
  auto text = display.newText(banner.get(), "Out of Time!", f(layoutUnits.MW), f(layoutUnits.H40),
                              {layoutUnits.fonts[3], f(1.3 * layoutUnits.mainFontSize)});
  text->name = "outOfTime";
  text->anchorX = text->anchorY = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 0);
  // The panel is cut to the measure of the text, so the text has to be made first and is then
  // lifted above it.
  const rt::Vec2 size = text->boxSize();
  auto panel =
      display.newRoundedRect(banner.get(), f(layoutUnits.MW), f(layoutUnits.H40), size.x + 2 * f(layoutUnits.W03),
                             size.y + 2 * f(layoutUnits.H02), f(layoutUnits.H03));
  panel->name = "outOfTimePanel";
  panel->anchorX = panel->anchorY = 0.5f;
  panel->fill = rt::Paint::solid(0, 0, 0, 0.6f);
  text->toFront();
  rt::TransitionSpec fall;
  // With H = 1000 and H40 = 400 the group moves by 900, which takes the text from 400 to 1300.
  fall.to.y = f(1.3 * layoutUnits.H - layoutUnits.H40);  // the group starts at 0: its contents fall to 1.3 H
  fall.delay = 500;
  fall.time = 1500;
  fall.easing = rt::Easing::InBack;
  // The banner stands on the stage and not in G_match, so removing the match would not take it
  // away. It is removed both when the fall completes and when the transition is dropped.
  rt::Ref<rt::Group> gone = banner;
  fall.onComplete = [gone]() mutable { gone.remove(); };
  fall.onDropped = fall.onComplete;
  loop().transition(banner, fall);
}

void leaveTheTimedOutPassage() { openScreen("progressAndRankingScreen"); }

// The passage is not recorded: the same verses come again at the next match, with new blanks.
void timeOut() {
  zprint('v', "Out of time: ", matchState.currentVersesTitleText);
  matchState.timeRanUp = true;
  // Set before the delayed steps are queued, so that no further countdown step can time the
  // passage out again or bring up the hourglass hint.
  matchState.matchScreenEnding = true;
  playMusic(matchState.timesUpMusic, 0, 0, 2000);
  // A time-out in a review round takes no life here and makes no new review record. The missed
  // words are shown whether or not the learning aids are on.
  if (inReviewRound()) {
    go2({{500, "outOfTimeBanner", showOutOfTimeBanner}, {2000, "reviewMissedWords", [] {
                                                           removeOutOfTimeBanner();
                                                           showMissedWordsThen([] { endReviewPassage(true); });
                                                         }}});
    return;
  }
  recordPassageForReview(true);
  // The last life is left alone: 3 lives become 2, but 1 stays 1. showCountdown does not run with
  // fewer than one.
  if (G.lives.number() > 1) addToLives(-1, "timeOut");
  go2({{500, "outOfTimeBanner", showOutOfTimeBanner}, {2000, "progressAndRankingScreen", [] {
                                                         removeOutOfTimeBanner();
                                                         // With the aids on, leaving is handed over as the
                                                         // continuation and waits until the missed words have
                                                         // been shown; otherwise it happens at once.
                                                         if (learningAidsOn()) {
                                                           showMissedWordsThen(leaveTheTimedOutPassage);
                                                         } else {
                                                           leaveTheTimedOutPassage();
                                                         }
                                                       }}});
}

void dimEveryAnswer() {
  for (auto& text : matchState.wordDisplayTextAsAnswers_D) {
    if (auto* t = text.get()) t->alpha = 0.35f;
  }
  for (auto& button : matchState.wordDisplayTextAsAnswerHilightes_D) {
    if (auto* b = button.get()) b->alpha = 0.35f;
  }
}

void drawNumber() {
  rt::Group* match = screenGroups.G_match.get();
  const float size = f(economyState.topLineFontSize > 0 ? economyState.topLineFontSize : layoutUnits.mainFontSize);
  const rt::Node* close = uiState.close_D.get();
  // The number ends W01 to the left of the close button, or of 92.5% of the width when there is no
  // such button. With anchorX at 1 this right edge stays put when the number loses a digit.
  const float right = (close ? close->contentBounds().xMin : f(0.925 * layoutUnits.W)) - f(layoutUnits.W01);
  auto number = rt::app().display().newText(match, logText(matchState.countdownTimer), right,
                                            f(economyState.topLineFontY + layoutUnits.H005) + size / 2,
                                            {layoutUnits.fonts[2], size});
  number->name = "countdown";
  number->anchorX = 1;
  number->anchorY = 0.5f;
  number->fill = rt::Paint::solid(1, 1, 0);
  matchState.timer_D = number;
}

// Needs the number of this step to be drawn already, as its bounds give the centre. A circle that
// is there is just moved, so its pulse does not start afresh every second. The move matters from
// 10 to 9: with the right edge at 900 and widths of 40 and 20, the centre goes from 880 to 890.
void updateWarningCircle(bool bonus) {
  if (matchState.countdownTimer > 10 || bonus) {
    matchState.timer_C.remove();
    return;
  }
  const rt::Node* shown = matchState.timer_D.get();
  const rt::Bounds number = shown ? shown->contentBounds() : rt::Bounds{};
  const float cx = (number.xMin + number.xMax) / 2, cy = (number.yMin + number.yMax) / 2;
  if (auto* circle = matchState.timer_C.get()) {
    circle->x = cx;
    circle->y = cy;
    return;
  }
  const float size = f(economyState.topLineFontSize > 0 ? economyState.topLineFontSize : layoutUnits.mainFontSize);
  auto circle = rt::app().display().newCircle(screenGroups.G_match.get(), cx, cy, 0.8f * size);
  circle->name = "countdownWarning";
  circle->anchorX = circle->anchorY = 0.5f;
  circle->fill = rt::Paint::solid(1, 1, 1, 0.2f);
  circle->strokeColor = {1, 1, 1, 1};
  circle->strokeWidth = f(layoutUnits.H01);
  circle->alpha = 0;
  rt::TransitionSpec pulse;
  pulse.to.alpha = 1;
  pulse.time = 1000;
  pulse.easing = rt::Easing::ContinuousLoop;
  pulse.iterations = 0;
  matchState.timerCircleTransition = loop().transition(circle, pulse);
  matchState.timer_C = circle;
}

}  // namespace

void showCountdown(double stepMs, bool bonus) {
  // A step still pending is cancelled first, so a call from elsewhere replaces the chain instead
  // of adding a second one that would take seconds as well.
  loop().cancel(matchState.countdownTimerCallHandle);
  matchState.timeUntilNextCountdown = stepMs;
  matchState.addToScoreOnCountdown = bonus;
  matchState.timer_D.remove();
  // Returning here leaves no number on screen and no step scheduled, so the clock stands until
  // showCountdown is called again.
  if (!screenGroups.G_match || G.lives.number() < 1 || matchState.boltClicked) return;

  // Tells a step that took a second from a paused one. A bonus run that starts with 20 seconds
  // thus pays 20 * 0.15 = 3 points, however often it is paused.
  bool secondTaken = false;
  if (matchState.countdownTimer > 0 && !matchState.readMode && !screenGroups.G_message &&
      !matchState.pauseCountdownTimer) {
    --matchState.countdownTimer;
    secondTaken = true;
    moveBar(stepMs);
  }
  if (matchState.countdownTimer > 0) maybeShowHourglassHint();
  if (matchState.countdownTimer <= 0) {
    // timeOut has to come before removePowerupIcons, which sets matchScreenEnding itself: the
    // other way round the time-out would not run. The bonus mode is not asked for here, so a bonus
    // run ends without a time-out provided the passage is marked as ending by then.
    if (!matchState.matchScreenEnding) timeOut();
    removePowerupIcons();
    dimEveryAnswer();
  }
  drawNumber();
  // The bonus is paid per second left, so a paused step pays nothing.
  if (bonus && secondTaken) addToScore(0.15);
  updateWarningCircle(bonus);
  // Paused steps are scheduled on as well, which is how the count resumes by itself. The handle
  // serves the cancel at the top and moreTimeAfterPurchase, which takes a pending call as the sign
  // that the clock is running.
  if (matchState.countdownTimer > 0) matchState.countdownTimerCallHandle = loop().after(stepMs, doShowCountdownAgain);
}

void moreTimeAfterPurchase() {
  constexpr int kCountdownAfterPurchase = 50;
  const bool stepping = screenGroups.G_match.get() && loop().pending(matchState.countdownTimerCallHandle) &&
                        !matchState.addToScoreOnCountdown && !matchState.matchScreenEnding;
  // Time is raised and not lowered: 12 seconds become 50, while 70 stay 70. The bar and the number
  // follow at the next step.
  if (stepping && matchState.countdownTimer < kCountdownAfterPurchase) {
    matchState.countdownTimer = kCountdownAfterPurchase;
  }
}

void doShowCountdownAgain() { showCountdown(matchState.timeUntilNextCountdown, matchState.addToScoreOnCountdown); }

void removePowerupIcons() {
  matchState.matchScreenEnding = true;
  for (auto& [key, ref] : uiState.iconGroups) {
    auto icon = ref.lock();
    if (!icon) continue;
    rt::TransitionSpec fade;
    fade.to.alpha = 0;
    fade.time = 500;
    loop().transition(icon, fade);
    // The map is emptied at once while the icons are still fading, so powerUpTarget in
    // match_keys.cpp finds none of them and the F keys press nothing. The delayed removal
    // therefore needs its own copy of the reference.
    GroupRef gone = ref;
    loop().after(500, [gone]() mutable { gone.remove(); });
  }
  uiState.iconGroups.clear();
}

}  // namespace tessaly
