/*
 * Builds the progress screen from the top down, with each part returning or measuring its height
 * so that the next can be placed under it: title, meter, verse count, review bar, then the ranking
 * table or an invitation to connect. The group is built invisible and put on show by a delayed
 * step, which first checks that it is still the current one. The two timers kept in screensState
 * belong to one showing and are cancelled when the next begins.
 */
#include "screens/progress_ranking.h"

#include <algorithm>

#include "audio/audio_state.h"
#include "audio/crowd_and_fireworks.h"
#include "audio/music.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "effects/light_rays.h"
#include "match/continue_button.h"
#include "match/learning_aids.h"
#include "match/match_state.h"
#include "match/review_record.h"
#include "match/review_round.h"
#include "online/report_page.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/ad_screen.h"
#include "screens/progress_header.h"
#include "screens/ranking_table.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/saved_files.h"
#include "ui/buttons.h"
#include "ui/message_window.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

constexpr const char* kConnectInvitation =
    "Connect to Get Free Super Package of Lives, Gold, Unlimited Navigation, Ranking and more!";

// The meter: an outline the full width of the bar and a green fill that grows to the share done.
float showMeter(rt::Group& screen, float top) {
  auto& display = rt::app().display();
  const float width = f(0.96 * layoutUnits.W), height = f(layoutUnits.H03), x = f(0.02 * layoutUnits.W);
  // Added before the outline, so that it lies beneath it, and with no width, so that the tween can
  // grow it.
  auto fill = display.newRect(&screen, x, top, 0, height);
  fill->name = "progressFill";
  fill->fill = rt::Paint::solid(0, 1, 0);
  auto outline = display.newRect(&screen, x, top, width, height);
  outline->name = "progressOutline";
  // Almost clear, so the green fill shows through.
  outline->fill = rt::Paint::solid(1, 1, 1, 0.01f);
  outline->strokeColor = {1, 1, 1, 1};
  outline->strokeWidth = std::max(1.0f, f(layoutUnits.H003));
  const double share = completedPercent(P.size()) / 100;
  rt::TransitionSpec grow;
  // Keeps a sliver of green even at 0. With W 1000 the bar is 960 and the sliver 7: half done
  // gives 7 + 0.5 * 953 = 483.5, and all done gives the full 960.
  grow.to.width = f(layoutUnits.W * 0.007 + share * (width - layoutUnits.W * 0.007));
  grow.time = 1500;
  grow.easing = rt::Easing::OutCubic;
  loop().transition(fill, grow);
  return top + height;
}

// Darkens the green by 0.025 every 65 ms and jumps back to 0.8 once it would fall below 0.4, a
// cycle of about a second. Each step sets the next, and the chain ends by itself when the button
// no longer exists.
void pulseConnectButton(const rt::Ref<rt::Rect>& button, float green) {
  screensState.connectPulseTimer = loop().after(65, [button, green] {
    auto rect = button.lock();
    if (!rect) return;
    const float next = green - 0.025f < 0.4f ? 0.8f : green - 0.025f;
    rect->fill = rt::Paint::solid(0, next, 0);
    pulseConnectButton(button, next);
  });
}

void showConnectButton(rt::Group& screen, float top) {
  auto& display = rt::app().display();
  const float width = f(0.9 * layoutUnits.W);
  // The text is made first because the button takes its height from the measured, wrapped text.
  auto text = display.newText(
      &screen, kConnectInvitation, f(layoutUnits.MW), top + f(layoutUnits.H02),
      {layoutUnits.fonts[4], f(0.8 * layoutUnits.mainFontSize), f(0.85 * layoutUnits.W), rt::TextAlign::Center});
  text->anchorX = 0.5f;
  text->name = "connectInvitation";
  auto button = display.newRoundedRect(&screen, f(layoutUnits.W05), top, width, text->boxSize().y + f(layoutUnits.H04),
                                       f(layoutUnits.H02));
  button->name = "connectButton";
  button->fill = rt::Paint::solid(0, 0.8f, 0);
  button->strokeColor = {1, 1, 1, 1};
  button->strokeWidth = std::max(1.0f, f(layoutUnits.H003));
  // The button was added later and would cover the words.
  text->toFront();
  fw_buttonTouch(
      button,
      [](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        zprint('T', "connect button on Progress screen");
        goToScreen("connectScreen");
      },
      "connect button on Progress screen");
  rt::Ref<rt::Rect> ref = button;
  // Waits until the screen has had time to come in; the timer is kept so that the next showing can
  // cancel it.
  screensState.connectPulseTimer =
      loop().after(1.25 * baseState.transitionTime, [ref] { pulseConnectButton(ref, 0.8f); });
}

// With the learning aids on: how many missed verses are due, on a bar that plays them; its
// height, 0 when none is due.
float showReviewButton(rt::Group& screen, float top) {
  // With the aids off the count is 0, so the bar is left out and takes no room.
  const int due = learningAidsOn() ? versesDueForReview() : 0;
  if (due < 1) return 0;
  auto& display = rt::app().display();
  const std::string label = std::to_string(due) + (due == 1 ? " verse to review" : " verses to review");
  auto text = display.newText(&screen, label, f(layoutUnits.MW), top + f(layoutUnits.H01),
                              {layoutUnits.fonts[4], f(0.7 * layoutUnits.mainFontSize)});
  text->anchorX = 0.5f;
  text->name = "reviewCount";
  text->fill = rt::Paint::solid(1, 1, 1);
  const float width = text->boxSize().x + f(layoutUnits.W10);
  auto button = display.newRoundedRect(&screen, f(layoutUnits.MW), top, width, text->boxSize().y + f(layoutUnits.H02),
                                       f(layoutUnits.H02));
  button->anchorX = 0.5f;
  button->name = "reviewButton";
  button->fill = rt::Paint::solid(0.1f, 0.45f, 0.6f);
  button->strokeColor = {1, 1, 1, 1};
  button->strokeWidth = std::max(1.0f, f(layoutUnits.H003));
  // The keyboard's name adds what pressing does: "3 verses to review. Review them".
  button->keyboardName = label + ". Review them";
  text->toFront();
  fw_buttonTouch(
      button,
      [](const rt::TouchEvent& e) {
        if (e.phase == rt::TouchPhase::Ended) startReviewRound();
      },
      "review button on Progress screen");
  // Includes the gap below, so the caller can add the result to its position whether or not there
  // is a bar.
  return button->height + f(layoutUnits.H02);
}

// Unlocks at level 3 or above, and also for a gamer who passed level 3 without seeing this screen.
// The saved flag makes the unlocking and its music happen once.
void unlockNavigationAtLevel3() {
  if (G.level.number() > 2 && G.bibleNavigationUnlocked.number() == 0) {
    G.bibleNavigationUnlocked = 1;
    saveGame();
    playMusic(screensState.levelUpMusic, 0, 0, 2000);
  }
}

}  // namespace

void progressAndRankingScreen() {
  zprint('T', "progressAndRankingScreen");
  rt::trace("screen", "progressAndRankingScreen");
  // Both timers act on nodes of the previous showing, so they are stopped before its group is
  // removed.
  loop().cancel(screensState.rankingRefreshTimer);
  loop().cancel(screensState.connectPulseTimer);
  screenGroups.G_progress.remove();
  screenGroups.G_splash.remove();
  removeAd();
  removeMessageWindow();
  // After a time-out the crowd stays silent; otherwise one of two sounds is picked.
  if (!matchState.timeRanUp) playCrowdSound(static_cast<int>(rt::app().random().between(1, 2)));
  playMusic(audioState.progressScreenMusic, -1, 3000, 2000, true);
  reportPage(11);

  auto& display = rt::app().display();
  auto screen = display.newGroup();
  screen->name = "G_progress";
  screenGroups.G_progress = screen;

  const float top = f(progressTop());
  auto title = display.newText(screen.get(), "Progress", f(layoutUnits.MW), top,
                               {layoutUnits.fonts[3], f(layoutUnits.mainFontSize)});
  title->name = "progressTitle";
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);
  audioState.progressTitle_D = title;

  const float meterBottom = showMeter(*screen, top + title->boxSize().y + f(layoutUnits.H01));
  auto count =
      display.newText(screen.get(), completedVersesText(P.size()), f(layoutUnits.MW), meterBottom + f(layoutUnits.H01),
                      {layoutUnits.fonts[4], f(0.7 * layoutUnits.mainFontSize)});
  count->name = "progressCount";
  count->anchorX = 0.5f;
  count->fill = rt::Paint::solid(1, 1, 0);
  // Starts clear and fades in over the same 1500 ms in which the meter grows.
  count->alpha = 0;
  rt::TransitionSpec appear;
  appear.to.alpha = 1;
  appear.time = 1500;
  loop().transition(count, appear);
  const float afterCount = count->y + count->boxSize().y + f(layoutUnits.H02);
  // Without a review bar this equals afterCount, and the ranking moves up.
  const float below = afterCount + showReviewButton(*screen, afterCount);
  uiState.yAfterShowingTotals = below;

  // A registered gamer gets the table, and others the invitation in the same place. The heading
  // goes along to the table because the spinner is set beside it.
  if (G.registration.number() != 0) {
    auto heading = display.newText(screen.get(), "Ranking", f(layoutUnits.MW), below,
                                   {layoutUnits.fonts[3], f(0.8 * layoutUnits.mainFontSize)});
    heading->name = "rankingHeading";
    heading->anchorX = 0.5f;
    heading->fill = rt::Paint::solid(1, 1, 0);
    drawRankingTable(*screen, *heading, heading->y + heading->boxSize().y + f(layoutUnits.H01));
  } else {
    showConnectButton(*screen, below);
  }

  unlockNavigationAtLevel3();
  displayAndManageContinueButton("progressAndRankingScreen", screenGroups.G_progress);
  showCloseButton("progressAndRankingScreen", *screen);
  // Hidden until the step below, so the half-built or waiting screen is not seen over the old one.
  screen->alpha = 0;
  // Holds a reference to this very group, so a second call that has replaced it in the meantime is
  // noticed. The earlier screen is sent out in this step, not at the start, and so stays visible
  // while this one is built.
  go2(Step{0.5 * baseState.transitionTime, "progress screen in", [built = GroupRef(screen)] {
             // A screen opened in the meantime has taken this one down, or is taking it.
             if (built.get() != screenGroups.G_progress.get() || !built || screenGroups.G_progress.get()->y != 0)
               return;
             groupsOutReplacedBy("progressAndRankingScreen");
             groupsIn(1, {{0, "G_progress", screenGroups.G_progress}});
             showLightRays();
             // Raised after the light rays are shown, and the icons after that, so the order from
             // the back is rays, progress, icons.
             if (auto* progress = screenGroups.G_progress.get()) progress->toFront();
             if (auto* icons = screenGroups.G_icons.get()) icons->toFront();
           }});
}

}  // namespace tessaly
