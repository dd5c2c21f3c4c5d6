/*
 * Derives the fetch sizes from V's screen measures and the lists filled so far, so
 * playersBelowLimit has to run after the rows above the player are listed.
 */
#include "online/ranking_window.h"

#include <algorithm>
#include <cmath>

#include "base/variables.h"
#include "online/db_text.h"
#include "state/gamer_record.h"

namespace tessaly {

double rankingRowHeight() {
  if (V.W <= 0 || V.H <= 0) return 0;
  // At V.H / V.W = 1.5 the factor is 2.166667 / 1.5 * 0.8, about 1.16; from a ratio of about 1.73
  // upward it stays 1.
  const double s = std::max(1.0, 2.166667 / (V.H / V.W) * 0.8);
  return V.mainFontSize * s;
}

double rankBound() {
  if (G.rank.isNumber()) return G.rank.number();
  return readNumber(G.rank.text()).value_or(25000);
}

int playersAboveLimit() {
  if (!V.totalNumberOfRankingsWeHaveRoomToDisplay) return 6;
  return std::max(1, *V.totalNumberOfRankingsWeHaveRoomToDisplay - 4);
}

int playersBelowLimit() {
  const int listed = static_cast<int>(V.DB_rankList.size());
  int room = 0;
  if (V.totalNumberOfRankingsWeHaveRoomToDisplay) {
    room = *V.totalNumberOfRankingsWeHaveRoomToDisplay;
  } else if (const double h = rankingRowHeight(); h > 0) {
    room = static_cast<int>(std::floor(0.675 * V.H / h));
  }
  // Room for 10 with 7 listed gives 3; a full table still asks for 1.
  return std::max(1, room - listed);
}

}  // namespace tessaly
