#include "economy/daily_lives.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "base/diagnostics.h"
#include "economy/economy_state.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/pending_reminders.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

std::tm localToday() {
  const std::time_t now = std::chrono::system_clock::to_time_t(rt::app().loop().wallClock());
  std::tm local{};
  localtime_r(&now, &local);
  return local;
}

std::string dayText(int day, int month, int year) {
  char text[40];
  std::snprintf(text, sizeof text, "%02d%02d%04d", day, month, year);
  return text;
}

// Earlier versions kept only day and month ("0503"). Such a text is given the year in which
// that day last came, today included, and kept so: it then names one date, which cannot come
// round again next year. Today is the reading that never grants the lives twice in one day.
void dateAnEarlierVersionsDay() {
  const std::string stored = G.lastDayPlayed.text();
  if (stored.size() != 4 || !std::all_of(stored.begin(), stored.end(), [](char c) { return c >= '0' && c <= '9'; }))
    return;
  const int day = std::stoi(stored.substr(0, 2)), month = std::stoi(stored.substr(2, 2));
  const std::tm today = localToday();
  const int thisMonth = today.tm_mon + 1;
  const bool comeThisYear = month < thisMonth || (month == thisMonth && day <= today.tm_mday);
  G.lastDayPlayed = dayText(day, month, today.tm_year + 1900 - (comeThisYear ? 0 : 1));
  saveGame();
}

}  // namespace

std::string todaysDayText() {
  const std::tm today = localToday();
  return dayText(today.tm_mday, today.tm_mon + 1, today.tm_year + 1900);
}

bool isToday(const std::string& lastDayPlayed) { return lastDayPlayed == todaysDayText(); }

void markTodayAsLastDayPlayed() {
  G.lastDayPlayed = todaysDayText();
  saveGame();
}

void addLivesEveryDayIfZero() {
  dateAnEarlierVersionsDay();
  if (G.lives.number() == 0 && G.lives.isNumber() && !isToday(G.lastDayPlayed.text())) {
    zprint('L', "daily free lives: ", economyState.freeLivesTomorrow);
    G.lives = economyState.freeLivesTomorrow;
    markTodayAsLastDayPlayed();
  }
  cancelPendingReminders();
}

}  // namespace tessaly
