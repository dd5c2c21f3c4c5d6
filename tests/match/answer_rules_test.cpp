// The rules of the answer words: judging a tap, the accuracy, the screen order, the rows, the
// bomb and the countdown's numbers.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <vector>

#include "match/answer_judging.h"
#include "match/answer_rows.h"

namespace {

using namespace tessaly;

TEST(JudgeTap, RightWrongOnceAndAgain) {
  struct Case {
    bool current, active, counted, automation;
    TapOutcome outcome;
  } cases[] = {
      {true, true, false, false, TapOutcome::Right},
      {true, true, true, false, TapOutcome::Right},  // a blank that cost a life is still filled
      {true, false, false, true, TapOutcome::RightUnusable},
      {false, true, false, false, TapOutcome::WrongCounted},
      {false, true, true, false, TapOutcome::WrongAgain},
      {false, true, true, true, TapOutcome::WrongCounted},  // automation pays at every wrong pick
  };
  for (const Case& c : cases) {
    EXPECT_EQ(judgeTap(c.current, c.active, c.counted, c.automation), c.outcome)
        << c.current << c.active << c.counted << c.automation;
  }
}

TEST(AccuracyPercent, TruncatedToOneDecimal) {
  struct Case {
    double right, attempted, percent;
  } cases[] = {{3, 4, 75}, {2, 3, 66.6}, {29, 100, 29}, {1, 3, 33.3}, {0, 5, 0}, {0, 0, 0}, {7, 7, 100}};
  for (const Case& c : cases)
    EXPECT_DOUBLE_EQ(accuracyPercent(c.right, c.attempted), c.percent) << c.right << "/" << c.attempted;
}

TEST(ScreenOrder, EveryAnswerOnceInSomeOrder) {
  rt::Random random;
  bool reordered = false;
  for (int n = 0; n <= 5; ++n) {
    for (int draw = 0; draw < 20; ++draw) {
      std::vector<int> order = screenOrder(n, random);
      std::vector<int> sorted = order;
      std::sort(sorted.begin(), sorted.end());
      std::vector<int> expected(static_cast<std::size_t>(n));
      std::iota(expected.begin(), expected.end(), 0);
      EXPECT_EQ(sorted, expected);
      reordered = reordered || order != expected;
    }
  }
  EXPECT_TRUE(reordered);
}

TEST(BombDimCount, HalfOfTheOthersRoundedUpButNeverOne) {
  const int dims[] = {0, 0, 1, 2, 2, 3};
  for (int others = 0; others <= 5; ++others) EXPECT_EQ(bombDimCount(others), dims[others]) << others;
}

TEST(Countdown, StartAndBonusStep) {
  EXPECT_EQ(countdownStart(10), 14);
  EXPECT_EQ(countdownStart(100), 86);
  EXPECT_EQ(countdownStart(0), 6);
  EXPECT_EQ(bonusStepMs(1), 1000);
  EXPECT_EQ(bonusStepMs(3), 333);
  EXPECT_EQ(bonusStepMs(0), 1000);  // never a division by nothing
}

// Indent 5, unit 10, a 300-wide screen; buttons are text + 15 wide, 10 apart.
class AnswerRows : public ::testing::Test {
 protected:
  AnswerRowMetrics metrics{5, 10, 300, 20, 30, 800};
};

TEST_F(AnswerRows, RowsGrowUpwardsAndEachIsCentred) {
  // 100 + 100 fit one row (next x 15 + 115 + 10 + 115 + 10 = 265, + indent 270 ≤ 300); a third
  // opens a row 20 + 30 higher.
  const auto places = layOutAnswerRows({100, 100, 60}, metrics);
  ASSERT_EQ(places.size(), 3u);
  EXPECT_EQ(places[0].textY, 800);
  EXPECT_EQ(places[1].textY, 800);
  EXPECT_EQ(places[2].textY, 750);
  // Row 1's last button ends at 130 + 115 = 245: the row moves by (300 − 5 − 245) ÷ 2 = 25.
  EXPECT_EQ(places[0].textX, 40);
  EXPECT_EQ(places[0].buttonX, 30);
  EXPECT_EQ(places[1].buttonX, 155);
  // Row 2 ends at 5 + 75 = 80: moved by (295 − 80) ÷ 2 = 107.5.
  EXPECT_EQ(places[2].buttonX, 112.5f);
  EXPECT_EQ(places[2].buttonY, 740);
  EXPECT_EQ(places[2].buttonWidth, 75);
  EXPECT_EQ(places[2].buttonHeight, 40);
}

}  // namespace
