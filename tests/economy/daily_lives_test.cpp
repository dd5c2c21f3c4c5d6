// The daily free lives against the whole date, on every path that writes the day, including
// texts written by earlier versions that hold only day and month.
#include "economy/daily_lives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "screens/screen_fixture.h"
#include "state/gamer_record.h"

namespace {

using tessaly::G;
using tessaly::screenGroups;

// Sets the loop's wall clock to a chosen date, so the tests can move over days and years without
// waiting.
class DailyLives : public tessaly::testing::ScreenTest {
 protected:
  // Noon local time on that day, so no time zone moves it to another date.
  void today(int year, int month, int day) {
    std::tm at{};
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = 12;
    // A negative value lets mktime work out whether daylight saving time applies on that date.
    at.tm_isdst = -1;
    loop().setWallClock(std::chrono::system_clock::from_time_t(std::mktime(&at)));
  }
};

TEST_F(DailyLives, TodayIsDayMonthAndYearAfterTheOldDayAndMonth) {
  today(2026, 3, 5);
  EXPECT_EQ(tessaly::todaysDayText(), "05032026");
}

// With no lives left, the day is rewritten as today's full date whether or not lives are given.
// With a life left, a full date stays as it is and only a short text gains a year: "0603" lies
// after 5 March 2026, so it becomes 06032025.
TEST_F(DailyLives, FiveLivesComeOnlyWhenNoneAreLeftOnANewDate) {
  struct Case {
    double lives;
    const char* lastDayPlayed;
    double livesAfter;
    const char* lastDayPlayedAfter;
    const char* why;
  } cases[] = {
      {0, "05032026", 0, "05032026", "already today"},
      {0, "04032026", 5, "05032026", "yesterday"},
      {0, "05032025", 5, "05032026", "the same day a year earlier"},
      {0, "0", 5, "05032026", "never"},
      {0, "0503", 0, "05032026", "an earlier version's text for today's day and month: it may be today"},
      {0, "0403", 5, "05032026", "an earlier version's text for another day"},
      {1, "04032026", 1, "04032026", "a life is left"},
      {1, "0603", 1, "06032025", "an earlier version's day still to come this year came last year"},
  };
  today(2026, 3, 5);
  for (const Case& c : cases) {
    G.lives = c.lives;
    G.lastDayPlayed = c.lastDayPlayed;
    tessaly::addLivesEveryDayIfZero();
    EXPECT_EQ(G.lives.number(), c.livesAfter) << c.why;
    EXPECT_EQ(G.lastDayPlayed.text(), c.lastDayPlayedAfter) << c.why;
  }
}

// The short text "0301" means 3 January. On the first opening it matches today, so no lives come,
// but it is stored with the year 2027. That is why the same day in 2028 counts as new.
TEST_F(DailyLives, AnEarlierVersionsDayAndMonthIsNotTodayAYearLater) {
  G.lives = 0;
  G.lastDayPlayed = "0301";
  today(2027, 1, 3);
  open("titleScreen");
  EXPECT_EQ(G.lives.number(), 0);  // it may have been written this morning
  today(2028, 1, 3);
  open("titleScreen");
  EXPECT_EQ(G.lives.number(), 5);
}

// Choosing to wait for tomorrow's lives stores today's date before the title screen opens, so the
// check made there gives nothing. A year later the day and month match again, but the year
// differs.
TEST_F(DailyLives, TheLivesWindowBlocksItsOwnDateAndNotTheSameDayOfTheNextYear) {
  today(2026, 1, 3);
  G.lives = 0;
  G.goldCoins = 0;
  tessaly::openScreen("getMoreLivesAndGold", {"Lives", "AddToLives"});
  ASSERT_EQ(tap("5 FREE Lives Tomorrow"), "");
  advance(600);
  ASSERT_TRUE(screenGroups.G_title);
  EXPECT_EQ(G.lives.number(), 0);  // the window's day is today
  today(2027, 1, 3);
  open("titleScreen");
  EXPECT_EQ(G.lives.number(), 5);
}

// The mark is written before the check, so the gift is held back although no lives are left. The
// next day also changes month and year, from 31122026 to 01012027.
TEST_F(DailyLives, TheLivesOfferDayBlocksTheGiftUntilTomorrow) {
  today(2026, 12, 31);
  G.lives = 0;
  tessaly::markTodayAsLastDayPlayed();
  tessaly::addLivesEveryDayIfZero();
  EXPECT_EQ(G.lives.number(), 0);
  today(2027, 1, 1);
  tessaly::addLivesEveryDayIfZero();
  EXPECT_EQ(G.lives.number(), 5);
}

}  // namespace
