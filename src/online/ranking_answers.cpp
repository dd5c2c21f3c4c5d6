/*
 * Applies the ranking answers in two chains, each handler filling the shared lists and then
 * sending the next command. One goes from the cron top player to the range around the player. The
 * other goes from the player's own rank through the top player and the players above to those
 * below. The last handler of each chain clears the ranking flag even without a result. Answer data
 * starts at row 2.
 */
#include "online/ranking_answers.h"

#include "base/diagnostics.h"
#include "online/access_db.h"
#include "online/answer_values.h"
#include "online/ranking_flag.h"
#include "online/ranking_list.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

// A result that is not an array gives 0, so loops starting or ending at row 2 do nothing.
int lastRow(const nlohmann::json& result) { return result.is_array() ? static_cast<int>(result.size()) : 0; }

void keepOwnRank(const std::string& rank) {
  if (G.rank == rank) return;
  G.rank = rank;
  saveGame();
}

}  // namespace

void getTopPlayerFromCronRankAnswer(const DBAnswer& answer) {
  if (!answer.resultPresent()) return;
  clearRankingLists();
  addToRankingList(answer.result, 2);
  sendCommandAfter(100, "rankPlayersAndGetRange");
}

void rankPlayersAndGetRangeAnswer(const DBAnswer& answer) {
  if (answer.resultPresent()) {
    const int own = ownRowIn(answer.result);
    // The range read returns the device identifier on the player's own row only, so that row
    // gives the player's rank for the mark on the table.
    if (own > 0) {
      if (const auto rank = answerText(getDBfieldResponse("rank", answer.result, own))) keepOwnRank(*rank);
    }
    const RangeRows rows = rangeRowsToTake(rangeRowsWanted(), own);
    // With 8 rows wanted and the player on row 5, first is 17 - 15 = 2, so rows 2 to 9 are taken.
    for (int row = rows.first; row < rows.first + rows.count; ++row) addToRankingList(answer.result, row);
  }
  setRankingFlag("", "rankPlayersAndGetRange");
}

void rankPlayersAndReturnMyRankAnswer(const DBAnswer& answer) {
  const auto rank = answerText(getDBfieldResponse("rank", answer.result, 2));
  if (!rank) {
    zprint('D', "ERROR GETTING FIELD");
    return;
  }
  // Must precede the next reads, whose rankBound() takes G.rank when their statements are built.
  keepOwnRank(*rank);
  sendCommandAfter(1000, "getTopPlayer");
}

void getTopPlayerAnswer(const DBAnswer& answer) {
  if (!answer.resultPresent()) return;
  clearRankingLists();
  addToRankingList(answer.result, 2);
  sendCommandAfter(1000, "get6playersAbove");
}

void get6playersAboveAnswer(const DBAnswer& answer) {
  if (!answer.resultPresent()) return;
  // Appends in reverse answer order; a rank already listed, such as the top player's, is skipped.
  for (int row = lastRow(answer.result); row >= 2; --row) addToRankingList(answer.result, row);
  // Sent after the rows are appended because playersBelowLimit() subtracts the number already
  // listed.
  sendCommandAfter(1, "get2playersBelow");
}

void get2playersBelowAnswer(const DBAnswer& answer) {
  if (answer.resultPresent()) {
    for (int row = 2; row <= lastRow(answer.result); ++row) addToRankingList(answer.result, row);
  }
  setRankingFlag("", "get2playersBelow");
}

}  // namespace tessaly
