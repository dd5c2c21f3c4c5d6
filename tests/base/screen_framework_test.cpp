/*
 * Runs the shared screen machinery: delayed steps, queued alerts, buttons, screen changes, the
 * message window and the wait and pause layers. Timed tests start an action, move the loop on with
 * advance in milliseconds, then look at groups, flags or what callbacks recorded. Screen changes
 * share two flags in baseState, one for groups coming in and one for groups going out; each reads
 * "inProcess" during the change and is empty after it. Tests of the registry and of clearing work
 * through the screenGroups fields, so they fill those first.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/alerts.h"
#include "base/base_state.h"
#include "base/clear_groups.h"
#include "base/go2.h"
#include "base/layers.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "support/game_fixture.h"
#include "ui/buttons.h"
#include "ui/message_window.h"
#include "ui/ui_state.h"

namespace {

using tessaly::baseState;
using tessaly::layoutUnits;
using tessaly::screenGroups;
using tessaly::uiState;
using tessaly::testing::GameTest;

class Framework : public GameTest {
 protected:
  std::shared_ptr<rt::Group> screen(const char* name) {
    auto g = display().newGroup();
    g->name = name;
    return g;
  }
};

TEST_F(Framework, StepsOfOneCallEachRunOnTheirOwnTimer) {
  std::vector<std::string> ran;
  // A step is a delay, an optional name and an action. Both delays count from the call and do not
  // add up, so the step listed second runs first, at 1, and the other at 10. A step with a null
  // action is accepted and does nothing.
  tessaly::go2({{10, "b", [&] { ran.push_back("b@" + std::to_string(int(loop().now()))); }},
                {1, [&] { ran.push_back("a@" + std::to_string(int(loop().now()))); }},
                {10, "no action", nullptr}});
  advance(20);
  EXPECT_EQ(ran, (std::vector<std::string>{"a@1", "b@10"}));
}

TEST_F(Framework, QueuedAlertsShowOneAfterAnotherWithTheirOwnAnswers) {
  std::vector<std::string> heard;
  tessaly::showAlert("First", "one", {"A", "B"},
                     [&](const rt::AlertAnswer& a) { heard.push_back("first:" + std::to_string(a.index)); });
  tessaly::showAlert("Second", "two", {"C"},
                     [&](const rt::AlertAnswer& a) { heard.push_back("second:" + std::to_string(a.index)); });
  // Only the first alert is on screen; the second waits in the queue until the first is answered.
  EXPECT_EQ(app().native().topAlertTitle(), "First");
  EXPECT_EQ(driver().find("Second"), nullptr);
  ASSERT_EQ(driver().answer("B"), "");
  advance(1);
  // Answers count from 1 in the order of the labels, so "B" of {"A", "B"} gives 2.
  EXPECT_EQ(heard, (std::vector<std::string>{"first:2"}));
  EXPECT_EQ(app().native().topAlertTitle(), "Second");
  ASSERT_EQ(driver().answer("C"), "");
  advance(2);
  EXPECT_EQ(heard, (std::vector<std::string>{"first:2", "second:1"}));
  EXPECT_TRUE(baseState.nativeAlerts.empty());
}

TEST_F(Framework, ButtonsAreSingleUseAndCancelOnReleaseOutside) {
  auto button = display().newRect(nullptr, 100, 100, 200, 100);
  std::vector<std::string> phases;
  tessaly::fw_buttonTouch(
      button, [&](const rt::TouchEvent& e) { phases.push_back(rt::touchPhaseName(e.phase)); }, "test");
  auto& input = app().input();
  input.touch(rt::TouchPhase::Began, 150, 150);
  input.touch(rt::TouchPhase::Moved, 150, 500);
  input.touch(rt::TouchPhase::Ended, 150, 500);
  // The button covers x 100 to 300 and y 100 to 200, so a release at y 500 is outside it. The
  // handler then hears "cancelled" in place of "ended", and nothing about the move.
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled"}));
  // A cancelled press does not use the button up; the completed tap below does.
  EXPECT_TRUE(button->enabled);
  input.tap(300, 200);  // the bottom-right corner counts as inside
  EXPECT_FALSE(button->enabled);
  input.tap(150, 150);  // disabled: nothing
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "cancelled", "began", "ended"}));
}

TEST_F(Framework, NothingReactsDuringAScreenChange) {
  auto old = screen("G_old");
  auto next = screen("G_next");
  // Starts one screen height down, so that coming in means sliding up to y 0.
  next->y = static_cast<float>(layoutUnits.H);
  int taps = 0;
  auto button = display().newRect(next.get(), 0, 0, 540, 960);
  tessaly::fw_buttonTouch(
      button, [&](const rt::TouchEvent& e) { taps += e.phase == rt::TouchPhase::Ended; }, "next");
  // The first argument matches the number of entries in the list, here and in the other calls. An
  // entry gives the mode, a name for the group, the group itself and optionally a completion.
  tessaly::groupsIn(1, {{1, "G_next", next}});
  tessaly::groupsOut(1, {{0, "G_old", old}});
  advance(300);
  app().input().tap(270, 480);
  EXPECT_EQ(taps, 0);
  advance(200);  // 450 ms have passed: both flags are clear
  EXPECT_TRUE(baseState.transitionInStatus.empty());
  EXPECT_TRUE(baseState.transitionOutStatus.empty());
  EXPECT_FALSE(old->parent());  // faded out and removed
  EXPECT_FLOAT_EQ(next->y, 0);
  app().input().tap(270, 480);
  EXPECT_EQ(taps, 1);
}

TEST_F(Framework, GroupsComingInTogetherCompleteOnce) {
  auto match = screen("G_match");
  auto icons = screen("G_icons");
  auto gone = screen("G_gone");
  match->y = icons->y = static_cast<float>(layoutUnits.H);
  int completions = 0;
  tessaly::groupsIn(3, {{0, "G_match", match}, {1, "G_icons", icons}, {1, "G_gone", gone, [&] { ++completions; }}});
  // The group removed is the very one that carries the completion, which still has to run, and at
  // the usual time.
  gone->removeSelf();  // one of them is taken away on its way in
  // One millisecond short of the 450 a change takes: the flag is still set and the completion has
  // not run.
  advance(449);
  EXPECT_EQ(completions, 0);
  EXPECT_EQ(baseState.transitionInStatus, "inProcess");
  advance(10);
  EXPECT_EQ(completions, 1);
  EXPECT_TRUE(baseState.transitionInStatus.empty());
  advance(1000);
  EXPECT_EQ(completions, 1);
}

TEST_F(Framework, OutModesTimingsAndKeepingFadedGroups) {
  auto slid = screen("G_a");
  auto hidden = screen("G_b");
  auto kept = screen("G_c");
  // Mode 1 slides a group up, mode 2 fades it and keeps it, and mode 3 hides it at once.
  tessaly::groupsOut(3, {{1, "G_a", slid}, {3, "G_b", hidden}, {2, "G_c", kept}});
  EXPECT_FALSE(hidden->visible);
  // 0.75 of 450 is 337.5, so 338 is the first whole millisecond at which the fade is over. The out
  // flag stays set until the full 450, reached by the 112 added below.
  advance(338);
  EXPECT_FLOAT_EQ(kept->alpha, 0);  // fades in 0.75 of the transition time
  EXPECT_EQ(baseState.transitionOutStatus, "inProcess");
  advance(112);
  EXPECT_TRUE(baseState.transitionOutStatus.empty());
  EXPECT_FLOAT_EQ(slid->y, static_cast<float>(-1.5 * layoutUnits.H));
  EXPECT_TRUE(kept->parent() && slid->parent());  // the last entry is mode 2: all stay
}

// A screen takes out what its registry entry says it replaces: every group of a screen, or just
// the one named, each leaving its own way; what it does not name stays.
TEST_F(Framework, AScreenTakesOutWhatItsEntryReplaces) {
  auto title = screen("G_title");
  auto match = screen("G_match");
  auto icons = screen("G_icons");
  // The registry entries below point at these fields, not at the groups, so taking a screen out
  // finds its groups through them.
  screenGroups.G_title = title;
  screenGroups.G_match = match;
  screenGroups.G_icons = icons;
  // "third" replaces "first" with all its groups, but of "second" it names G_match alone, so
  // G_icons has to stay.
  tessaly::setScreenTable({{"first", nullptr, {&screenGroups.G_title}},
                           {"second", nullptr, {&screenGroups.G_match, &screenGroups.G_icons}},
                           {"third",
                            nullptr,
                            {},
                            "",
                            {},
                            {{"first", tessaly::kHideAtOnce}, {"second", tessaly::kSlideUp, &screenGroups.G_match}}}});
  tessaly::groupsOutReplacedBy("third");
  // Hiding happens within the call, but the field is not checked for being empty until the change
  // has run its 450 ms.
  EXPECT_FALSE(title->visible);
  advance(450);
  EXPECT_FALSE(screenGroups.G_title) << "hidden, then gone";
  EXPECT_FALSE(screenGroups.G_match) << "slid up and gone";
  EXPECT_TRUE(screenGroups.G_icons);
  EXPECT_TRUE(icons->visible);
}

// Every screen the game's table says a screen replaces is one of its entries: a name that is
// not would leave that screen standing under the new one.
TEST_F(Framework, TheScreenTableReplacesOnlyScreensItHolds) {
  for (const tessaly::ScreenEntry& entry : tessaly::screenTable()) {
    for (const tessaly::Replaced& replaced : entry.replaces) {
      EXPECT_NE(tessaly::findScreen(replaced.screen), nullptr) << entry.name << " replaces " << replaced.screen;
    }
  }
}

TEST_F(Framework, AScreenRemovedMidTransitionDoesNotBlockButtonsForever) {
  auto coming = screen("G_coming");
  coming->y = static_cast<float>(layoutUnits.H);
  auto going = screen("G_going");
  tessaly::groupsIn(1, {{1, "G_coming", coming}});
  tessaly::groupsOut(1, {{1, "G_going", going}});
  advance(100);
  coming->removeSelf();
  going->removeSelf();
  // Only 120 ms have passed, well short of 450, so the flags clear because the groups are gone and
  // not because the time ran out. Flags left set would keep buttons from reacting.
  advance(20);
  EXPECT_TRUE(baseState.transitionInStatus.empty());
  EXPECT_TRUE(baseState.transitionOutStatus.empty());
}

TEST_F(Framework, ClearingDuringATransitionRunsItsFollowOnOnce) {
  auto title = screen("G_title");
  screenGroups.G_title = title;
  auto match = screen("G_match");
  screenGroups.G_match = match;
  tessaly::groupsOut(1, {{1, "G_title", title}});
  int restarts = 0;
  // Called while G_title is still going out. At 200 ms G_match is still there, so the clearing is
  // not done on the spot; by 1200 ms it is done and the follow-on has run once.
  tessaly::clearAllGroupsAndOptionallyGoTo([&] { ++restarts; });
  advance(200);
  EXPECT_TRUE(screenGroups.G_match.present());
  advance(1000);
  EXPECT_EQ(restarts, 1);
  EXPECT_FALSE(screenGroups.G_match.present());
}

TEST_F(Framework, MessageWindowStartsBelowItsTitleAndOnlyOnTheProgressScreenAtItsTotalsLine) {
  // Left over on purpose: the first message is not on the ranking screen, so it must not take its
  // position from this value.
  uiState.yAfterShowingTotals = 400;  // the progress screen has been shown in this run
  bool chosen = false;
  tessaly::displayMessage({.text = "Thank you\nfor your Support!\n\nPurchases are not available on this device.",
                           .fullScreen = true,
                           .choices = {{"Trade gold", {{1, [&] { chosen = true; }}}}, {"Not now", {}}}});
  const auto* title = driver().find("Thank you\nfor your Support!\n\nPurchases are not available on this device.");
  auto* first = driver().find("Trade gold");
  ASSERT_NE(title, nullptr);
  ASSERT_NE(first, nullptr);
  // H01 is taken off the choice's y before comparing, so the choice has to clear the title's
  // bottom edge by more than that distance.
  EXPECT_GT(first->y - static_cast<float>(layoutUnits.H01), title->y + title->boxSize().y);
  // The driver returns an empty string when the tap worked, and otherwise a text that the failed
  // assertion prints.
  ASSERT_EQ(driver().tap("Trade gold"), "");
  // The choice's step has a delay of 1 ms, so it has not run straight after the tap.
  advance(5);
  EXPECT_TRUE(chosen);
  EXPECT_FALSE(screenGroups.G_message.present());

  tessaly::displayMessage({.onRankingScreen = true, .choices = {{"Trade gold", {}}, {"Not now", {}}}});
  first = driver().find("Trade gold");
  ASSERT_NE(first, nullptr);
  EXPECT_GE(first->y, 400);  // the whole window may move down by the shift rule
}

TEST_F(Framework, PleaseWaitAndPauseLayers) {
  tessaly::showPleaseWait("Connecting to the store...");
  EXPECT_NE(driver().find("Connecting to the store..."), nullptr);
  // The layer stays for another 1000 ms after this call: it is still there at 999 and gone one
  // millisecond later. The pause layer below goes at once.
  tessaly::destroyG_pleaseWait();
  advance(999);
  EXPECT_TRUE(screenGroups.G_pleaseWait.present());
  advance(1);
  EXPECT_FALSE(screenGroups.G_pleaseWait.present());
  tessaly::pauseGame("Restoring Game...");
  EXPECT_NE(driver().find("Restoring Game..."), nullptr);
  tessaly::unpauseGame();
  EXPECT_EQ(driver().find("Restoring Game..."), nullptr);
}

}  // namespace
