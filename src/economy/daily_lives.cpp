#include "economy/daily_lives.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "base/diagnostics.h"
#include "base/variables.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/pending_reminders.h"
#include "state/saved_files.h"

namespace tessaly {

std::string todaysDayText() {
  const std::time_t now = std::chrono::system_clock::to_time_t(rt::app().loop().wallClock());
  std::tm local{};
  localtime_r(&now, &local);
  char text[40];
  std::snprintf(text, sizeof text, "%02d%02d%04d", local.tm_mday, local.tm_mon + 1, local.tm_year + 1900);
  return text;
}

bool isToday(const std::string& lastDayPlayed) {
  const std::string today = todaysDayText();
  if (lastDayPlayed.size() == 4) return lastDayPlayed == today.substr(0, 4);
  return lastDayPlayed == today;
}

void markTodayAsLastDayPlayed() {
  G.lastDayPlayed = todaysDayText();
  saveGame();
}

void addLivesEveryDayIfZero() {
  if (G.lives.number() == 0 && G.lives.isNumber() && !isToday(G.lastDayPlayed.text())) {
    zprint('L', "daily free lives: ", V.freeLivesTomorrow);
    G.lives = V.freeLivesTomorrow;
    markTodayAsLastDayPlayed();
  }
  cancelPendingReminders();
}

}  // namespace tessaly
