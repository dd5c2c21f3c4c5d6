#pragma once
// The daily free lives: a player with no lives left gets economyState.freeLivesTomorrow (5) on the first
// title screen, resume or reminder of a new day.
#include <string>

namespace tessaly {

// Today as G.lastDayPlayed keeps it: two-digit day, two-digit month, four-digit year
// ("05032026"). The first four digits are the day-and-month text of earlier versions.
std::string todaysDayText();
// Whether a stored G.lastDayPlayed names today, by the whole date.
bool isToday(const std::string& lastDayPlayed);
// Records today as the last day played and saves the record (no free lives until tomorrow).
void markTodayAsLastDayPlayed();
// Grants the free lives when none are left and the last day played is not today.
void addLivesEveryDayIfZero();

}  // namespace tessaly
