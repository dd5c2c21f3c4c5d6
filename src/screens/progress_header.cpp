/*
 * Works out where progress content starts and how the completed share is written.
 */
#include "screens/progress_header.h"

#include <cmath>

#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "online/db_text.h"
#include "state/gamer_record.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {
constexpr double kVersesInBible = 31102;
}

double progressTop() {
  if (screenGroups.G_icons && uiState.bottomOfIcons > 0) return uiState.bottomOfIcons + layoutUnits.H01;
  return layoutUnits.H05 + (G.phoneHasNotch == "YES" ? uiState.notchAddY : 0);
}

double completedPercent(std::size_t verses) {
  // Truncating keeps an unfinished Bible below 100: 2461 verses give 7912.67, cut to 7912, so
  // 7.912; 31101 give 99.996.
  return std::floor(static_cast<double>(verses) / kVersesInBible * 100000) / 1000;
}

std::string completedVersesText(std::size_t verses) {
  return std::to_string(verses) + " of 31102 verses (" + dbNumberText(completedPercent(verses)) + "%)";
}

}  // namespace tessaly
