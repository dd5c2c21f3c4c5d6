// The match screen around the passage: opening it, its layers, scrolling, the warning circle,
// the registration reward and automation.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "economy/economy_state.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "runtime/input/input.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"

namespace {

using tessaly::economyState;
using tessaly::G;
using tessaly::layoutUnits;
using tessaly::matchState;
using tessaly::screenGroups;
using tessaly::screensState;
using tessaly::testing::shown;

class MatchScreen : public tessaly::testing::MatchTest {};

TEST_F(MatchScreen, TheAnswerAreaStaysInFrontOfVersesScrolledBeneathIt) {
  openMatch();
  // A child's place in the group's list decides its depth: the later one is drawn in front, so the
  // verses must come before the answers.
  const auto& children = shown(screenGroups.G_match).children();
  const auto at = [&](const tessaly::GroupRef& g) {
    return std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == g.get(); });
  };
  // y grows downward on this screen, so a top edge greater than separatorY lies below the
  // separator.
  EXPECT_LT(at(matchState.G_showVerses), at(matchState.G_showAnswers));
  // The answers' rows sit above the separator, and the dark area and the bar start below it.
  const float separator = matchState.passage->separatorY;
  for (const auto& button : matchState.wordDisplayTextAsAnswerHilightes_D)
    EXPECT_GT(shown(button).contentBounds().yMin, separator);
  EXPECT_GT(shown(matchState.rectBehindButtons_D).contentBounds().yMin, separator);
  EXPECT_FLOAT_EQ(shown(matchState.timerRect_D).contentBounds().yMax, static_cast<float>(layoutUnits.H));
}

TEST_F(MatchScreen, DraggingMovesTheVersesButNeverBelowTheirPlace) {
  openMatch();
  auto& input = app().input();
  rt::Group* verses = matchState.G_showVerses.get();
  // The drag starts on the second word of the first verse, a point certain to be on the passage.
  const rt::Bounds word = shown(matchState.passage->verses[0][1].object).contentBounds();
  const float x = (word.xMin + word.xMax) / 2, y = (word.yMin + word.yMax) / 2;
  input.touch(rt::TouchPhase::Began, x, y);
  input.touch(rt::TouchPhase::Moved, x, y - 60);
  input.touch(rt::TouchPhase::Moved, x, y - 100);
  input.touch(rt::TouchPhase::Ended, x, y - 100);
  // The verses follow the finger's distance from where it went down, here 100 upward, not the sum
  // of the two moves, which would give -160.
  EXPECT_FLOAT_EQ(verses->y, -100);
  // A new drag starts afresh; pulling down past the top stops at it.
  input.touch(rt::TouchPhase::Began, x, y - 100);
  input.touch(rt::TouchPhase::Moved, x, y - 50);
  input.touch(rt::TouchPhase::Moved, x, y + 200);
  input.touch(rt::TouchPhase::Ended, x, y + 200);
  // The first move gives -100 + 50 = -50. The second asks for -100 + 300 = 200, past the limit of
  // 0, and the verses keep their last place instead of jumping to 0.
  EXPECT_FLOAT_EQ(verses->y, -50);
}

// The wheel and the arrow and page keys move the verses as a drag does, within the same limits;
// the wheel only where a drag would take hold.
TEST_F(MatchScreen, TheWheelAndTheKeysScrollTheVersesWhereADragDoes) {
  openMatch();
  auto& input = app().input();
  rt::Group* verses = matchState.G_showVerses.get();
  const float line = static_cast<float>(matchState.display_lineHeight);
  const rt::Bounds word = shown(matchState.passage->verses[0][1].object).contentBounds();
  const rt::Vec2 onVerses{(word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2};
  const rt::Bounds answer = shown(matchState.wordDisplayTextAsAnswerHilightes_D[0]).contentBounds();
  const rt::Vec2 onAnswer{(answer.xMin + answer.xMax) / 2, (answer.yMin + answer.yMax) / 2};

  // A positive amount moves the verses up by that many lines. With a point given, the scroll
  // counts only if the point is on the verses.
  input.scroll(3, onVerses);
  EXPECT_FLOAT_EQ(verses->y, -3 * line);
  input.scroll(3, onAnswer);
  EXPECT_FLOAT_EQ(verses->y, -3 * line) << "the wheel over the answers leaves the verses";
  input.scroll(-1);
  EXPECT_FLOAT_EQ(verses->y, -2 * line);
  // From -2 lines, eight lines back would end at +6; scrolling is cut to 0, whereas the drag above
  // stays where it was.
  input.scroll(-8);
  EXPECT_FLOAT_EQ(verses->y, 0) << "never below their place";
  input.scroll(1000);
  EXPECT_LT(verses->y, 0);
  const float bottom = verses->y;
  // The 1000 lines overshoot any passage, so the first scroll finds the lower limit and eight more
  // lines must change nothing.
  input.scroll(8);
  EXPECT_FLOAT_EQ(verses->y, bottom) << "the end stops where a drag would stop";
  const rt::Bounds shownBounds = verses->contentBounds();
  EXPECT_GT(shownBounds.yMax, 0.0f) << "the end of the passage stays on screen";
}

TEST_F(MatchScreen, TheWarningCirclePulsesOverTheLastTenSeconds) {
  G.hourglassClicks = 3;
  openMatch();
  tapAnswer(rightAnswer());
  while (matchState.countdownTimer > 11) advance(100);
  // The pair of checks fixes the start of the warning: no circle at 11 seconds, one at 10.
  EXPECT_FALSE(matchState.timer_C);
  advance(1000);
  ASSERT_EQ(matchState.countdownTimer, 10);
  ASSERT_TRUE(matchState.timer_C);
  const rt::Bounds circle = shown(matchState.timer_C).contentBounds(),
                   number = shown(matchState.timer_D).contentBounds();
  EXPECT_NEAR((circle.xMin + circle.xMax) / 2, (number.xMin + number.xMax) / 2, 1);
  // One pulse takes a second: nearly opaque at the half, nearly gone at the end. Both checks count
  // from the moment the countdown reached 10.
  advance(500);
  EXPECT_GT(shown(matchState.timer_C).alpha, 0.9f);
  advance(500);
  EXPECT_LT(shown(matchState.timer_C).alpha, 0.1f);
}

TEST_F(MatchScreen, AFirstRegistrationIsRewardedWhenTheMatchOpens) {
  G.getRewardForRegistration = 1;
  openMatch();
  advance(10000);
  // The reward is added to the defaults of 7 lives and 50 gold. The flag is then removed, not set
  // to zero, so a later match finds nothing to reward.
  EXPECT_EQ(G.lives.number(), 7 + screensState.livesForRegistration);
  EXPECT_EQ(G.goldCoins.number(), 50 + screensState.goldForRegistration);
  EXPECT_TRUE(G.getRewardForRegistration.absent());
}

TEST_F(MatchScreen, TheFirstMatchOfAProcessReportsItsSessionOnce) {
  openMatch();
  // The second opening happens in the same process and must leave the count at 1.
  openMatch();
  EXPECT_EQ(traced("accessDB", "reportSession"), 1);
}

TEST_F(MatchScreen, AutomationGetsTenRightThenOneWrong) {
  tessaly::processFlags.automationMode = true;
  G.hourglassClicks = 3;
  openMatch();
  // One letter per attempt, in order: R right, W wrong.
  std::string picks;
  double attempted = 0, right = 0;
  // The 10 ms steps are meant to catch attempts one at a time; two within one step would give a
  // single letter. The guard stops after 200 seconds of virtual time. A passage has at most five
  // blanks, so twelve attempts run across several passages.
  for (int guard = 0; picks.size() < 12 && guard < 20000; ++guard) {
    advance(10);
    if (G.numberOfBlanksAttempted.number() == attempted) continue;
    // A rise in the correct count along with the attempts means a right answer; attempts going
    // from 10 to 11 while correct stays at 10 gives W.
    picks += G.numberOfBlanksFilledCorrectly.number() > right ? 'R' : 'W';
    attempted = G.numberOfBlanksAttempted.number();
    right = G.numberOfBlanksFilledCorrectly.number();
  }
  // The twelfth letter shows that a new run of right answers begins after the wrong one.
  EXPECT_EQ(picks, "RRRRRRRRRRWR");
}

}  // namespace
