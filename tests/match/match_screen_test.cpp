// The match screen around the passage: opening it, its layers, scrolling, the warning circle,
// the registration reward and automation.
#include <gtest/gtest.h>

#include <algorithm>

#include "base/variables.h"
#include "match/match_fixture.h"
#include "match/passage_on_screen.h"
#include "runtime/input/input.h"
#include "state/gamer_record.h"

namespace {

using tessaly::G;
using tessaly::V;
using tessaly::testing::shown;

class MatchScreen : public tessaly::testing::MatchTest {};

TEST_F(MatchScreen, TheAnswerAreaStaysInFrontOfVersesScrolledBeneathIt) {
  openMatch();
  const auto& children = shown(V.G_match).children();
  const auto at = [&](const tessaly::GroupRef& g) {
    return std::find_if(children.begin(), children.end(), [&](const auto& c) { return c.get() == g.get(); });
  };
  EXPECT_LT(at(V.G_showVerses), at(V.G_showAnswers));
  // The answers' rows sit above the separator, and the dark area and the bar start below it.
  const float separator = V.passage->separatorY;
  for (const auto& button : V.wordDisplayTextAsAnswerHilightes_D)
    EXPECT_GT(shown(button).contentBounds().yMin, separator);
  EXPECT_GT(shown(V.rectBehindButtons_D).contentBounds().yMin, separator);
  EXPECT_FLOAT_EQ(shown(V.timerRect_D).contentBounds().yMax, static_cast<float>(V.H));
}

TEST_F(MatchScreen, DraggingMovesTheVersesButNeverBelowTheirPlace) {
  openMatch();
  auto& input = app().input();
  rt::Group* verses = V.G_showVerses.get();
  const rt::Bounds word = shown(V.passage->verses[0][1].object).contentBounds();
  const float x = (word.xMin + word.xMax) / 2, y = (word.yMin + word.yMax) / 2;
  input.touch(rt::TouchPhase::Began, x, y);
  input.touch(rt::TouchPhase::Moved, x, y - 60);
  input.touch(rt::TouchPhase::Moved, x, y - 100);
  input.touch(rt::TouchPhase::Ended, x, y - 100);
  EXPECT_FLOAT_EQ(verses->y, -100);
  // A new drag starts afresh; pulling down past the top stops at it.
  input.touch(rt::TouchPhase::Began, x, y - 100);
  input.touch(rt::TouchPhase::Moved, x, y - 50);
  input.touch(rt::TouchPhase::Moved, x, y + 200);
  input.touch(rt::TouchPhase::Ended, x, y + 200);
  EXPECT_FLOAT_EQ(verses->y, -50);
}

// The wheel and the arrow and page keys move the verses as a drag does, within the same limits;
// the wheel only where a drag would take hold.
TEST_F(MatchScreen, TheWheelAndTheKeysScrollTheVersesWhereADragDoes) {
  openMatch();
  auto& input = app().input();
  rt::Group* verses = V.G_showVerses.get();
  const float line = static_cast<float>(V.display_lineHeight);
  const rt::Bounds word = shown(V.passage->verses[0][1].object).contentBounds();
  const rt::Vec2 onVerses{(word.xMin + word.xMax) / 2, (word.yMin + word.yMax) / 2};
  const rt::Bounds answer = shown(V.wordDisplayTextAsAnswerHilightes_D[0]).contentBounds();
  const rt::Vec2 onAnswer{(answer.xMin + answer.xMax) / 2, (answer.yMin + answer.yMax) / 2};

  input.scroll(3, onVerses);
  EXPECT_FLOAT_EQ(verses->y, -3 * line);
  input.scroll(3, onAnswer);
  EXPECT_FLOAT_EQ(verses->y, -3 * line) << "the wheel over the answers leaves the verses";
  input.scroll(-1);
  EXPECT_FLOAT_EQ(verses->y, -2 * line);
  input.scroll(-8);
  EXPECT_FLOAT_EQ(verses->y, 0) << "never below their place";
  input.scroll(1000);
  EXPECT_LT(verses->y, 0);
  const float bottom = verses->y;
  input.scroll(8);
  EXPECT_FLOAT_EQ(verses->y, bottom) << "the end stops where a drag would stop";
  const rt::Bounds shownBounds = verses->contentBounds();
  EXPECT_GT(shownBounds.yMax, 0.0f) << "the end of the passage stays on screen";
}

TEST_F(MatchScreen, TheWarningCirclePulsesOverTheLastTenSeconds) {
  G.hourglassClicks = 3;
  openMatch();
  tapAnswer(rightAnswer());
  while (V.countdownTimer > 11) advance(100);
  EXPECT_FALSE(V.timer_C);
  advance(1000);
  ASSERT_EQ(V.countdownTimer, 10);
  ASSERT_TRUE(V.timer_C);
  const rt::Bounds circle = shown(V.timer_C).contentBounds(), number = shown(V.timer_D).contentBounds();
  EXPECT_NEAR((circle.xMin + circle.xMax) / 2, (number.xMin + number.xMax) / 2, 1);
  advance(500);
  EXPECT_GT(shown(V.timer_C).alpha, 0.9f);
  advance(500);
  EXPECT_LT(shown(V.timer_C).alpha, 0.1f);
}

TEST_F(MatchScreen, AFirstRegistrationIsRewardedWhenTheMatchOpens) {
  G.getRewardForRegistration = 1;
  openMatch();
  advance(10000);
  EXPECT_EQ(G.lives.number(), 7 + V.livesForRegistration);
  EXPECT_EQ(G.goldCoins.number(), 50 + V.goldForRegistration);
  EXPECT_TRUE(G.getRewardForRegistration.absent());
}

TEST_F(MatchScreen, TheFirstMatchOfAProcessReportsItsSessionOnce) {
  openMatch();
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
  for (int guard = 0; picks.size() < 12 && guard < 20000; ++guard) {
    advance(10);
    if (G.numberOfBlanksAttempted.number() == attempted) continue;
    picks += G.numberOfBlanksFilledCorrectly.number() > right ? 'R' : 'W';
    attempted = G.numberOfBlanksAttempted.number();
    right = G.numberOfBlanksFilledCorrectly.number();
  }
  EXPECT_EQ(picks, "RRRRRRRRRRWR");
}

}  // namespace
