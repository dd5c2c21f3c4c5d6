#pragma once
#include <string>

namespace tessaly {

// Today's day of the month and month as four digits, "0703" for 7 March (local time of the
// game's wall clock): the form of G.lastDayPlayed.
std::string dayAndMonthToday();

}  // namespace tessaly
