#include "online/ranking_list.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "online/answer_values.h"
#include "online/db_answer.h"
#include "online/db_text.h"
#include "online/online_state.h"
#include "online/ranking_window.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

constexpr std::size_t kShortestFacebookID = 8;

bool listed(const std::string& rank) {
  return std::find(onlineState.DB_rankList.begin(), onlineState.DB_rankList.end(), rank) !=
         onlineState.DB_rankList.end();
}

// "none" is how a record marks a text not yet known (a location never looked up, a Game
// Center name never given); it is nothing to show.
std::optional<std::string> knownText(std::optional<std::string> text) {
  if (text && *text == "none") return std::nullopt;
  return text;
}

// An id too short to be a Facebook id stands for none.
std::string facebookIDof(const std::optional<std::string>& id) {
  if (!id || id->size() < kShortestFacebookID) return "0";
  return *id;
}

}  // namespace

void clearRankingLists() {
  onlineState.DB_rankList.clear();
  onlineState.DB_levelList.clear();
  onlineState.DB_accuracyList.clear();
  onlineState.DB_nickNameList.clear();
  onlineState.DB_locationList.clear();
  onlineState.DB_facebook_IDlist.clear();
}

void addToRankingList(const nlohmann::json& result, int row) {
  const auto rankValue = getDBfieldResponse("rank", result, row);
  if (!rankValue) return;
  const auto rank = answerText(rankValue);
  if (!rank || listed(*rank)) return;
  const auto level = answerText(getDBfieldResponse("level", result, row));
  const auto accuracy = answerText(getDBfieldResponse("accuracy", result, row));
  const auto nickName = answerText(getDBfieldResponse("nickName", result, row));
  const bool numbers = readNumber(*rank) && level && readNumber(*level) && accuracy && readNumber(*accuracy);
  if (!numbers || !nickName) {
    zprint('D', "addToRankingList: row ", row, " left out");
    return;
  }
  const std::string facebookID = facebookIDof(answerText(getDBfieldResponse("facebook_ID", result, row)));
  const auto playerName = knownText(answerText(getDBfieldResponse("iOSplayerName", result, row)));
  // A Facebook player shows their player name; the ranking table fetches their picture as it
  // draws the row, which shows the default picture until the picture has arrived.
  const bool showPlayerName = facebookID != "0" && playerName && characterCount(*playerName) > 1;
  onlineState.DB_rankList.push_back(*rank);
  onlineState.DB_levelList.push_back(*level);
  onlineState.DB_accuracyList.push_back(*accuracy);
  onlineState.DB_nickNameList.push_back(showPlayerName ? *playerName : *nickName);
  onlineState.DB_locationList.push_back(
      knownText(answerText(getDBfieldResponse("cityAndState", result, row))).value_or(""));
  onlineState.DB_facebook_IDlist.push_back(facebookID);
}

int rangeRowsWanted() {
  if (onlineState.totalNumberOfRankingsWeHaveRoomToDisplay)
    return *onlineState.totalNumberOfRankingsWeHaveRoomToDisplay - 1;
  const double h = rankingRowHeight();
  if (h <= 0) return 0;
  return static_cast<int>(std::floor(0.475 * layoutUnits.H / h)) - 2;
}

RangeRows rangeRowsToTake(int wanted, int ownRow) {
  RangeRows rows{25 - wanted, wanted};
  if (ownRow >= 2 && ownRow < 20) rows.first -= 20 - ownRow;
  if (rows.first < 2) {
    rows.first = 2;
    rows.count -= 1;
  }
  return rows;
}

int ownRowIn(const nlohmann::json& result) {
  const std::string device = G.deviceID.text();
  if (!result.is_array() || device.empty() || device == "none") return 0;
  for (int row = 2; row <= static_cast<int>(result.size()); ++row) {
    if (answerText(getDBfieldResponse("deviceID", result, row)) == device) return row;
  }
  return 0;
}

}  // namespace tessaly
