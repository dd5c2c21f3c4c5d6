#pragma once
// The ranking as the client keeps it: six parallel lists in V, one entry per shown player in
// display order, filled from the answer rows of the ranking reads.
#include <nlohmann/json.hpp>
#include <string>

namespace tessaly {

// Appends answer row `row` of a ranking read to the six lists. Nothing is added when the row
// is missing, its rank is listed already, its rank, level or accuracy is not a number, or it
// has no nickname.
void addToRankingList(const nlohmann::json& result, int row);

// Empties the six lists.
void clearRankingLists();

// Which answer rows of the range read to take: rows `first` … `first + count − 1`.
struct RangeRows {
  int first = 0, count = 0;
};
// `wanted` is n; `ownRow` the data row that holds the player's own record (0 when none).
RangeRows rangeRowsToTake(int wanted, int ownRow);

// n: the rows of the range read the table has room for.
int rangeRowsWanted();

// The data row of `result` that is the player's own (its deviceID is G.deviceID), or 0.
int ownRowIn(const nlohmann::json& result);

}  // namespace tessaly
