/*
 * Computes the row height and the limits of the ranking reads from the layout, the player's rank
 * and the rows already listed.
 */
#include "online/ranking_window.h"

#include <algorithm>
#include <cmath>

#include "base/layout_units.h"
#include "online/db_text.h"
#include "online/online_state.h"
#include "state/gamer_record.h"

namespace tessaly {

double rankingRowHeight() {
  if (layoutUnits.W <= 0 || layoutUnits.H <= 0) return 0;
  // The factor exceeds 1 only when H / W is below about 1.73; a square layout gives 2.166667 * 0.8
  // = 1.73.
  const double s = std::max(1.0, 2.166667 / (layoutUnits.H / layoutUnits.W) * 0.8);
  return layoutUnits.mainFontSize * s;
}

double rankBound() {
  if (G.rank.isNumber()) return G.rank.number();
  return readNumber(G.rank.text()).value_or(25000);
}

int playersAboveLimit() {
  if (!onlineState.totalNumberOfRankingsWeHaveRoomToDisplay) return 6;
  // Room for 10 gives 6, and room for 3 still asks for 1.
  return std::max(1, *onlineState.totalNumberOfRankingsWeHaveRoomToDisplay - 4);
}

int playersBelowLimit() {
  const int listed = static_cast<int>(onlineState.DB_rankList.size());
  int room = 0;
  if (onlineState.totalNumberOfRankingsWeHaveRoomToDisplay) {
    room = *onlineState.totalNumberOfRankingsWeHaveRoomToDisplay;
  } else if (const double h = rankingRowHeight(); h > 0) {
    room = static_cast<int>(std::floor(0.675 * layoutUnits.H / h));
  }
  // Room for 10 with 7 listed leaves 3.
  return std::max(1, room - listed);
}

}  // namespace tessaly
