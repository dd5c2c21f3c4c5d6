// The daily free lives against the whole date, including texts written by earlier versions
// that hold only day and month.
#include "economy/daily_lives.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ctime>

#include "base/variables.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"

namespace {

using tessaly::G;

// Moves the game's wall clock to chosen dates and checks when the daily gift of five lives is
// given. Tests call today() first, because both the date text and the gift depend on that clock;
// they then prepare the shared record G, run the gift and read lives and lastDayPlayed back.
class DailyLives : public tessaly::testing::GameTest {
 protected:
  // Noon local time on that day, so no time zone moves it to another date.
  void today(int year, int month, int day) {
    std::tm at{};
    at.tm_year = year - 1900;
    at.tm_mon = month - 1;
    at.tm_mday = day;
    at.tm_hour = 12;
    // Minus one lets mktime work out whether daylight saving applies on that date, so the hour
    // stays noon local time.
    at.tm_isdst = -1;
    loop().setWallClock(std::chrono::system_clock::from_time_t(std::mktime(&at)));
  }
};

TEST_F(DailyLives, TodayIsDayMonthAndYearAfterTheOldDayAndMonth) {
  today(2026, 3, 5);
  EXPECT_EQ(tessaly::todaysDayText(), "05032026");
}

TEST_F(DailyLives, FiveLivesComeOnlyWhenNoneAreLeftOnANewDate) {
  struct Case {
    double lives;
    const char* lastDayPlayed;
    double livesAfter;
    const char* why;
  } cases[] = {
      {0, "05032026", 0, "already today"},
      {0, "04032026", 5, "yesterday"},
      {0, "05032025", 5, "the same day a year earlier"},
      {0, "0", 5, "never"},
      {0, "0503", 0, "an earlier version's text for today's day and month: its year is unknown"},
      {0, "0403", 5, "an earlier version's text for another day"},
      {1, "04032026", 1, "a life is left"},
  };
  today(2026, 3, 5);
  for (const Case& c : cases) {
    G.lives = c.lives;
    G.lastDayPlayed = c.lastDayPlayed;
    tessaly::addLivesEveryDayIfZero();
    EXPECT_EQ(G.lives.number(), c.livesAfter) << c.why;
    // The stored date changes only together with a grant: "0403" becomes "05032026" when five
    // lives are given, while a player with one life keeps "04032026".
    EXPECT_EQ(G.lastDayPlayed.text(), c.livesAfter > c.lives ? "05032026" : c.lastDayPlayed) << c.why;
  }
}

TEST_F(DailyLives, TheLivesOfferDayBlocksTheGiftUntilTomorrow) {
  today(2026, 12, 31);
  G.lives = 0;
  // With no lives left, only the date marked here can hold back the gift in the next call.
  tessaly::markTodayAsLastDayPlayed();
  tessaly::addLivesEveryDayIfZero();
  EXPECT_EQ(G.lives.number(), 0);
  today(2027, 1, 1);
  tessaly::addLivesEveryDayIfZero();
  EXPECT_EQ(G.lives.number(), 5);
}

}  // namespace
