/*
 * Formats the local date of the loop's wall clock as day, then month; tm_mon counts from 0, so
 * March is 2 and prints as 03.
 */
#include "economy/calendar_day.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

std::string dayAndMonthToday() {
  const std::time_t now = std::chrono::system_clock::to_time_t(rt::app().loop().wallClock());
  std::tm local{};
  localtime_r(&now, &local);
  char text[32];
  std::snprintf(text, sizeof text, "%02d%02d", local.tm_mday, local.tm_mon + 1);
  return text;
}

}  // namespace tessaly
