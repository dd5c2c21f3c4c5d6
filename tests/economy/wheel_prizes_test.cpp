// The prize wheel's odds over many spins, where it stops, and what it pays.
#include "economy/wheel_prizes.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>

namespace tessaly {
namespace {

TEST(WheelPrizes, TwentySevenThousandSpinsComeUpFourOneOneTwelveEightOne) {
  rt::Random random;
  random.seed(20240601);
  constexpr int kSpins = 27000;
  const std::array<double, 7> expected{0, 4000, 1000, 1000, 12000, 8000, 1000};
  std::array<int, 7> count{};
  int gold = 0, lives = 0;
  for (int i = 0; i < kSpins; ++i) {
    const int segment = drawWheelSegment(random);
    ASSERT_GE(segment, 1);
    ASSERT_LE(segment, 6);
    ++count[static_cast<std::size_t>(segment)];
    const double stop = wheelStopAngle(segment, random);
    // The pointer rests inside the drawn segment, 16° to 45° into it.
    const double into = std::fmod(stop, 60);
    ASSERT_GE(into, 16) << stop;
    ASSERT_LE(into, 45) << stop;
    ASSERT_EQ(static_cast<int>(stop / 60), segment) << stop;
    gold += wheelPrize(segment).gold;
    lives += wheelPrize(segment).lives;
  }
  // Tolerance: four standard deviations of each count's binomial spread (about 1 in 15,000
  // that a fair wheel falls outside it).
  for (std::size_t s = 1; s <= 6; ++s) {
    const double p = expected[s] / kSpins;
    const double sd = std::sqrt(kSpins * p * (1 - p));
    EXPECT_NEAR(count[s], expected[s], 4 * sd) << "segment " << s;
  }
  // 44 gold and 3 lives per 27 spins.
  EXPECT_NEAR(gold, 44000, 0.02 * 44000);
  EXPECT_NEAR(lives, 3000, 0.06 * 3000);
}

TEST(WheelPrizes, EachSegmentPaysGoldOrLives) {
  const std::array<WheelPrize, 7> pays{{{0, 0}, {3, 0}, {4, 0}, {0, 2}, {1, 0}, {2, 0}, {0, 1}}};
  for (int s = 1; s <= 6; ++s) {
    EXPECT_EQ(wheelPrize(s).gold, pays[static_cast<std::size_t>(s)].gold) << s;
    EXPECT_EQ(wheelPrize(s).lives, pays[static_cast<std::size_t>(s)].lives) << s;
  }
  EXPECT_EQ(wheelPrize(0).gold + wheelPrize(0).lives + wheelPrize(7).gold + wheelPrize(7).lives, 0);
}

}  // namespace
}  // namespace tessaly
