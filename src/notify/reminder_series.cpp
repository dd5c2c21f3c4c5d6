#include "notify/reminder_series.h"

#include <array>

namespace tessaly {

std::vector<SeriesReminder> reminderSeries() {
  constexpr double kHour = 3600, kDay = 86400;
  // Each day value adds (value - 1) days to the one before, so the gaps widen.
  constexpr std::array<int, 14> dayValues{2, 3, 7, 10, 14, 17, 21, 24, 28, 31, 35, 38, 42, 45};
  const std::array<std::string, 3> rotating{"Come Bible Tessaly and Feed Your Soul!",
                                            "Worth Your Time! Play Bible Tessaly Again", "Tessaly in the Bible Now!"};
  std::vector<SeriesReminder> series{{kHour, "Come Back and Play More Bible Now!"}};
  double delay = kHour;
  for (std::size_t i = 0; i < dayValues.size(); ++i) {
    delay += (dayValues[i] - 1) * kDay;
    series.push_back({delay, rotating[i % rotating.size()]});
  }
  return series;
}

}  // namespace tessaly
