#pragma once
// What both progress screens begin with: the top of the content under the top bar, and the
// share of the Bible completed.
#include <string>

namespace tessaly {

// 1 % of the height under the top bar when it is laid out, else 5 % (lower on a notched phone).
double progressTop();
// Completed verses as a per cent of the whole Bible, truncated to three decimals.
double completedPercent(std::size_t verses);
// "2461 of 31102 verses (7.912%)"
std::string completedVersesText(std::size_t verses);

}  // namespace tessaly
