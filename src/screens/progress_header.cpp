/*
 * Works out where a progress screen's content begins and turns a verse count into a percentage and
 * its text.
 */
#include "screens/progress_header.h"

#include <cmath>

#include "base/variables.h"
#include "online/db_text.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {
constexpr double kVersesInBible = 31102;
}

double progressTop() {
  if (V.G_icons && V.bottomOfIcons > 0) return V.bottomOfIcons + V.H01;
  return V.H05 + (G.phoneHasNotch == "YES" ? V.notchAddY : 0);
}

double completedPercent(std::size_t verses) {
  // The floor is taken at a thousand times the percentage: 2461 verses give 7912.67, then 7912,
  // then 7.912.
  return std::floor(static_cast<double>(verses) / kVersesInBible * 100000) / 1000;
}

std::string completedVersesText(std::size_t verses) {
  return std::to_string(verses) + " of 31102 verses (" + dbNumberText(completedPercent(verses)) + "%)";
}

}  // namespace tessaly
