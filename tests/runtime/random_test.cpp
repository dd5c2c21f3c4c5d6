// A seed gives the same draws with every standard library. The expected values are what GCC's
// libstdc++ draws from std::mt19937_64 seeded with 7 (uniform_int_distribution, shuffle,
// uniform_real_distribution); the browser edition, built with libc++, must draw the same or
// its seeded games (and the golden match screen) differ from the desktop's.
#include "runtime/core/random.h"

#include <gtest/gtest.h>

#include <climits>
#include <numeric>
#include <vector>

namespace {

rt::Random seeded() {
  rt::Random random;
  random.seed(7);
  return random;
}

TEST(Random, WholeNumbersAreLibstdcxxsDraws) {
  rt::Random random = seeded();
  std::vector<long long> drawn;
  for (int i = 0; i < 6; ++i) drawn.push_back(random.between(0, 9));
  EXPECT_EQ(drawn, (std::vector<long long>{7, 9, 1, 8, 1, 0}));

  rt::Random wide = seeded();
  EXPECT_EQ(wide.between(LLONG_MIN, LLONG_MAX), 4692580601820535207LL);  // the whole range: one raw draw
  EXPECT_EQ(wide.between(5, 5), 5);
  EXPECT_EQ(wide.between(5, 2), 5);  // hi below lo gives lo
}

TEST(Random, ShufflesAreLibstdcxxsForEvenAndOddLengths) {
  struct Case {
    int length;
    std::vector<int> expected;
  };
  for (const Case& c : {Case{10, {4, 8, 9, 5, 0, 3, 6, 1, 7, 2}}, Case{9, {5, 8, 1, 4, 6, 0, 3, 7, 2}}}) {
    rt::Random random = seeded();
    std::vector<int> items(static_cast<std::size_t>(c.length));
    std::iota(items.begin(), items.end(), 0);
    random.shuffle(items);
    EXPECT_EQ(items, c.expected) << c.length << " items";
  }
  rt::Random random = seeded();
  std::vector<int> none;
  random.shuffle(none);
  EXPECT_TRUE(none.empty());
}

TEST(Random, UnitsAreLibstdcxxsDraws) {
  rt::Random random = seeded();
  EXPECT_DOUBLE_EQ(random.unit(), 0.75438530415285798);
  EXPECT_DOUBLE_EQ(random.unit(), 0.94930120289264419);
}

}  // namespace
