// The countdown of a passage: its start, the time-out and its life, the hint, the bonus and the
// pause of the Bible reading.
#include <gtest/gtest.h>

#include "base/screen_groups.h"
#include "economy/economy_state.h"
#include "match/answer_judging.h"
#include "match/answer_words.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "match/power_ups.h"
#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "ui/ui_state.h"

namespace {

using tessaly::economyState;
using tessaly::G;
using tessaly::matchState;
using tessaly::screenGroups;
using tessaly::uiState;
using tessaly::testing::shown;

// Plays a passage on a clock the test steps itself and watches matchState.countdownTimer fall by
// whole seconds. Filling the last blank stops it with a bonus, zero ends the match and costs a
// life, and an alert or the Bible reading pauses it. G.hourglassClicks and the first blank decide
// whether the hint interrupts, so tests that need an unbroken run set the count before opening the
// match and fill that blank early.
class CountdownFlow : public tessaly::testing::MatchTest {
 protected:
  std::string shownNumber() const {
    // The cast is unchecked, so timer_D must hold a text node; with no countdown on screen the
    // result is empty.
    const auto* number = static_cast<const rt::Text*>(matchState.timer_D.get());
    return number ? number->text() : "";
  }
  // Steps until the countdown shows `seconds`, answering any alert at once.
  void runDownTo(int seconds) {
    // Steps of 100 ms stop soon after the number first appears, leaving most of that second to
    // run. An alert pauses the clock, so one left unanswered would use up all 2000 passes.
    for (int guard = 0; matchState.countdownTimer > seconds && guard < 2000; ++guard) {
      if (app().native().alertShowing()) driver().answer("Okay");
      advance(100);
    }
  }
};

struct TimeOutCase {
  int lives, livesAfter;
};

class TimeOut : public CountdownFlow, public ::testing::WithParamInterface<TimeOutCase> {
 protected:
  // What is drawn after `node`, on top of it, where it stands (its own panel aside).
  std::vector<std::string> drawnOver(const rt::Node& node) {
    // Collected in drawing order, so whatever follows `node` in the list lies above it.
    std::vector<const rt::Node*> drawn;
    collect(display().stage(), drawn);
    const rt::Bounds b = node.contentBounds();
    std::vector<std::string> over;
    bool after = false;
    for (const rt::Node* other : drawn) {
      if (other == &node) {
        after = true;
        continue;
      }
      if (!after) continue;
      const rt::Bounds o = other->contentBounds();
      // Strict comparisons: boxes that merely touch, such as 0 to 10 and 10 to 20, do not count as
      // overlapping.
      if (std::min(b.xMax, o.xMax) > std::max(b.xMin, o.xMin) && std::min(b.yMax, o.yMax) > std::max(b.yMin, o.yMin)) {
        over.push_back(other->name.empty() ? other->kindName() : other->name);
      }
    }
    return over;
  }
  static void collect(const rt::Node& node, std::vector<const rt::Node*>& out) {
    // A hidden or nearly transparent group is skipped with everything in it, since its children
    // cannot be seen either.
    if (!node.visible || node.alpha <= 0.01f) return;
    if (node.kind() != rt::NodeKind::Group) {
      out.push_back(&node);
      return;
    }
    for (const auto& child : static_cast<const rt::Group&>(node).children()) collect(*child, out);
  }
};

// The last life is never taken by a time-out.
INSTANTIATE_TEST_SUITE_P(Lives, TimeOut, ::testing::Values(TimeOutCase{1, 1}, TimeOutCase{2, 1}, TimeOutCase{7, 6}));

TEST_P(TimeOut, StartsFromTheWordsShownAndRunsOutAfterAllButOneSecond) {
  G.lives = GetParam().lives;
  G.hourglassClicks = 3;  // and the first blank filled below: no hint pauses the clock
  // Taken before the match opens, because the countdown is measured from here.
  const double setUp = loop().now();
  openMatch();
  const int start = matchState.maxCountDownTimer;
  EXPECT_EQ(start, tessaly::countdownStart(matchState.totalNumberOfWordsDisplayed));
  EXPECT_EQ(shownNumber(), std::to_string(start - 1));
  tapAnswer(rightAnswer());
  // Goes to 1 ms before the end, subtracting the time already spent on opening and tapping. The
  // first number shown is one below the start, so a start of 14 shows 13 and runs out 13,000 ms
  // after setUp; this stops at 12,999.
  advance(setUp + (start - 1) * 1000.0 - 1 - loop().now());
  EXPECT_FALSE(matchState.timeRanUp);
  advance(1);
  EXPECT_TRUE(matchState.timeRanUp);
  EXPECT_TRUE(matchState.matchScreenEnding);
  advance(600);
  const rt::Node* banner = driver().find("Out of Time!");
  ASSERT_NE(banner, nullptr);
  EXPECT_EQ(drawnOver(*banner), std::vector<std::string>{}) << "the banner is covered";
  EXPECT_EQ(G.lives.number(), GetParam().livesAfter);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 0);
  // Brings the total to 2000 ms after the time-out, when the banner gives way to the progress
  // screen.
  advance(1400);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
  EXPECT_EQ(driver().find("Out of Time!"), nullptr) << "the banner went with the match";
  // Nothing was recorded: the same passage comes again.
  EXPECT_EQ(G.screensPlayed.number(), 0);
  EXPECT_EQ(G.verse.number(), 1);
}

TEST_F(CountdownFlow, TheHintShowsOncePerPassageAtNineSecondsLeft) {
  openMatch();
  for (int guard = 0; !app().native().alertShowing() && guard < 1000; ++guard) advance(100);
  ASSERT_TRUE(app().native().alertShowing());
  EXPECT_EQ(app().native().topAlertTitle(), "Get More Time");
  EXPECT_EQ(matchState.countdownTimer, 9);
  EXPECT_EQ(G.hourglassClicks.number(), 1);
  advance(3000);
  EXPECT_EQ(matchState.countdownTimer, 9);  // paused while it is up
  EXPECT_EQ(driver().answer("Okay"), "");
  // One second and a little after the answer: the clock resumes from 9 and does not make up for
  // the time the alert was up.
  advance(1001);
  EXPECT_EQ(matchState.countdownTimer, 8);
  runDownTo(0);
  EXPECT_FALSE(app().native().alertShowing());
  // runDownTo answers alerts silently, so a second hint would go unseen there; the count staying
  // at 1 is what rules it out.
  EXPECT_EQ(G.hourglassClicks.number(), 1);
}

TEST_F(CountdownFlow, OnceTheHourglassIsKnownTheHintStaysAwayWhenTheFirstBlankIsFilled) {
  G.hourglassClicks = 3;
  openMatch();
  tapAnswer(rightAnswer());
  for (int guard = 0; matchState.countdownTimer > 0 && guard < 1000; ++guard) {
    ASSERT_FALSE(app().native().alertShowing()) << matchState.countdownTimer;
    // Half a second at a time, so the check above looks at each number at least once.
    advance(500);
  }
}

TEST_F(CountdownFlow, OnceTheHourglassIsKnownTheHintStillComesWhileTheFirstBlankIsOpen) {
  G.hourglassClicks = 3;
  openMatch();
  for (int guard = 0; !app().native().alertShowing() && guard < 1000; ++guard) advance(100);
  // The same count of 3 as in the test before, but with no blank filled: the hint comes, again at
  // 9.
  EXPECT_EQ(matchState.countdownTimer, 9);
}

TEST_F(CountdownFlow, TheLastBlankFilledWithOneSecondLeftEarnsTheBonusOfOneSecond) {
  G.hourglassClicks = 3;
  openMatch();
  const int blanks = matchState.numberOfBlanks;
  // Leaves exactly one blank open, so the next right answer ends the passage.
  for (int filled = 0; filled < blanks - 1; ++filled) {
    tapAnswer(rightAnswer());
    advance(200);
  }
  runDownTo(1);
  tapAnswer(rightAnswer());
  // Longer than the second that was left, so a clock still running would have timed out, and long
  // enough for the one bonus step of 1000 ms.
  advance(1500);
  EXPECT_FALSE(matchState.timeRanUp);
  // Five points a blank plus 0.15 for the single second left: four blanks would give 20.15.
  EXPECT_DOUBLE_EQ(G.score.number(), 5.0 * blanks + 0.15);
}

TEST_F(CountdownFlow, TheBibleReadingStopsTheClockUntilThePlayerContinues) {
  openMatch();
  // Must start well above 20, or the run down below would have nothing to do.
  ASSERT_GT(matchState.countdownTimer, 21);
  runDownTo(20);
  tapIcon(tessaly::kBibleIcon);
  EXPECT_TRUE(matchState.readMode);
  ASSERT_TRUE(screenGroups.G_read);
  advance(2000);
  EXPECT_EQ(G.goldCoins.number(), 50 - matchState.costOfBiblePowerUp);
  EXPECT_NE(driver().find(matchState.currentVersesTitleText), nullptr);
  writeShot("bible-reading.png");
  advance(8000);
  // Ten seconds have passed since the Bible was tapped and the number has not moved.
  EXPECT_EQ(matchState.countdownTimer, 20);
  // Answers do nothing while reading.
  const double attempted = G.numberOfBlanksAttempted.number();
  // Called directly instead of tapped, so the refusal has to come from the match itself and not
  // from what lies over the answer.
  tessaly::answerTapped(rightAnswer());
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), attempted);

  const rt::Bounds b = shown(uiState.continue_B).contentBounds();
  driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2);
  EXPECT_FALSE(matchState.readMode);
  EXPECT_FALSE(screenGroups.G_read);
  advance(1000);
  // The clock takes up again at 20, where the reading stopped it.
  EXPECT_EQ(matchState.countdownTimer, 19);
}

}  // namespace
