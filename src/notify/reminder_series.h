#pragma once
// The fifteen reminders that bring a player back, counted from the moment they are scheduled:
// the first an hour later, then on days that grow further apart, up to 303 days and an hour.
#include <string>
#include <vector>

namespace tessaly {

struct SeriesReminder {
  double afterSeconds = 0;
  std::string text;
};

std::vector<SeriesReminder> reminderSeries();

inline constexpr const char* kReminderSound = "sounds/m1001_64.mp3";

}  // namespace tessaly
