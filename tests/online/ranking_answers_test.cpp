// The ranking as the answers of the ranking reads build it: the window around the player, the
// player's own row, and rows the client leaves out.
#include "online/ranking_answers.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "online/online_state.h"
#include "online/ranking_list.h"
#include "online_fixture.h"
#include "state/gamer_record.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

// Feeds hand-built JSON answers straight to the ranking handlers and checks the parallel DB_ lists
// they leave in onlineState. An answer is an array whose first element holds the column names and
// whose other elements are player rows. Order matters: the top-player answer goes in before the
// range answer, or before the rows above and below in the live chain, and the last answer of a
// chain clears gettingRanking.
const json kColumns =
    json::array({"rank", "level", "accuracy", "nickName", "cityAndState", "facebook_ID", "iOSplayerName", "deviceID"});

// The cells stand in the order of kColumns, all as text. The device ID is filled in just for the
// player's own row, so rankRow(12, true) gives rank "12", level "88" and "own-device" at the end.
json rankRow(int rank, bool own = false) {
  return json::array({std::to_string(rank), std::to_string(100 - rank), "90.5", "P" + std::to_string(rank), "Town", "0",
                      "", own ? "own-device" : ""});
}

// What the range read of sortedplayers_cron returns for a player at `rank` among `players`.
json rangeAnswer(int rank, int players) {
  json result = json::array({kColumns});
  // The size counts the column names too, so stopping at 42 means at most 41 players. Rank 30 of
  // 60 gives 10 to 50, twenty on either side; rank 5 starts at 1 and runs to 41.
  for (int r = std::max(1, rank - 20); r <= players && result.size() < 42; ++r) result.push_back(rankRow(r, r == rank));
  return result;
}

json topAnswer() { return json::array({kColumns, rankRow(1)}); }

class RankingAnswers : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    // Has to equal the device ID in rankRow's own row, and has to follow the base SetUp, which
    // starts from a fresh G.
    G.deviceID = "own-device";
    G.registration = 1;
  }
  // The top-player answer, then the range answer, as the server sends them.
  void fetch(int rank, int players) {
    getTopPlayerFromCronRankAnswer({true, topAnswer()});
    rankPlayersAndGetRangeAnswer({true, rangeAnswer(rank, players)});
  }
  static std::vector<std::string> ranks(int from, int to) {
    std::vector<std::string> out;
    for (int r = from; r <= to; ++r) out.push_back(std::to_string(r));
    return out;
  }
};

TEST_F(RankingAnswers, TheTableIsTheWindowAroundThePlayer) {
  ASSERT_EQ(rangeRowsWanted(), 7);  // a 16:9 screen, the room not yet known
  // Rank 30 shows the top player and then seven rows, 26 to 32; rank 5 shows 3 to 9 after the top
  // player. For rank 2 the first rank comes in both answers, yet it is expected once.
  struct Case {
    int rank;
    std::vector<std::string> shown;
  } cases[] = {
      {30,
       [] {
         auto r = ranks(26, 32);
         r.insert(r.begin(), "1");
         return r;
       }()},
      {5,
       [] {
         auto r = ranks(3, 9);
         r.insert(r.begin(), "1");
         return r;
       }()},
      {2, ranks(1, 6)},
  };
  for (const Case& c : cases) {
    // Set by hand because no request is made here, so the empty flag expected below shows that the
    // answers cleared it.
    onlineState.gettingRanking = "busy";
    fetch(c.rank, 60);
    EXPECT_EQ(onlineState.DB_rankList, c.shown) << "ranked " << c.rank;
    EXPECT_EQ(onlineState.DB_levelList.size(), c.shown.size());
    EXPECT_EQ(onlineState.DB_nickNameList.size(), c.shown.size());
    EXPECT_EQ(G.rank.text(), std::to_string(c.rank)) << "the own row gives the rank to mark";
    EXPECT_EQ(onlineState.gettingRanking, "");
  }
}

TEST_F(RankingAnswers, RowsThatAreNotPlayersAreLeftOutAndNamesAreKeptAsTheyCome) {
  const std::string longName(65536, 'n');
  json result = json::array({kColumns});
  result.push_back(rankRow(1));
  // This row and the next three have one unusable cell each: a rank or level that is not a number,
  // or a null accuracy or nickname.
  result.push_back(json::array({"two", "5", "80", "NotANumber", "", "0", "", ""}));
  result.push_back(json::array({"3", "x", "80", "BadLevel", "", "0", "", ""}));
  result.push_back(json::array({"4", "5", nullptr, "NoAccuracy", "", "0", "", ""}));
  result.push_back(json::array({"5", "5", "80", nullptr, "", "0", "", ""}));
  // Level and accuracy may also come as JSON numbers, and a null location, Facebook ID or player
  // name does not drop the row.
  result.push_back(json::array({"6", 5, 80.5, longName, nullptr, nullptr, nullptr, ""}));
  result.push_back(json::array({"7", "5", "80", "שלום עולם", "", "0", "", ""}));
  result.push_back(json::array({"8", "5", "80", "🙏😀", "", "123456789", "GC Player", ""}));
  result.push_back(json::array({"9", "5", "80", "ShortFb", "", "1234567", "GC Player", ""}));
  result.push_back(json::array({"10", "5", "80", "Unknowns", "none", "123456789", "none", ""}));
  result.push_back(rankRow(1));  // a rank listed already
  // Rows are counted from 1 and row 1 is the column names, so the players run from 2 up to and
  // including the size.
  for (int row = 2; row <= static_cast<int>(result.size()); ++row) addToRankingList(result, row);
  EXPECT_EQ(onlineState.DB_rankList, (std::vector<std::string>{"1", "6", "7", "8", "9", "10"}));
  EXPECT_EQ(onlineState.DB_nickNameList[1].size(), longName.size());
  EXPECT_EQ(onlineState.DB_accuracyList[1], "80.5");
  EXPECT_EQ(onlineState.DB_locationList[1], "");
  EXPECT_EQ(onlineState.DB_facebook_IDlist[1], "0");
  EXPECT_EQ(onlineState.DB_nickNameList[2], "שלום עולם");
  EXPECT_EQ(onlineState.DB_nickNameList[3], "GC Player");  // a Facebook player shows the player name
  EXPECT_EQ(onlineState.DB_facebook_IDlist[3], "123456789");
  EXPECT_EQ(onlineState.DB_nickNameList[4], "ShortFb");
  EXPECT_EQ(onlineState.DB_facebook_IDlist[4], "0");
  // "none" is the record's mark of a text never known: no location, and the nickname
  EXPECT_EQ(onlineState.DB_locationList[5], "");
  EXPECT_EQ(onlineState.DB_nickNameList[5], "Unknowns");
  EXPECT_EQ(onlineState.DB_facebook_IDlist[5], "123456789");
}

TEST_F(RankingAnswers, AnAnswerWithoutResultClearsTheFlagAndKeepsTheLists) {
  fetch(30, 60);
  const auto before = onlineState.DB_rankList;
  onlineState.gettingRanking = "busy";
  getTopPlayerFromCronRankAnswer({false, nullptr});
  EXPECT_EQ(onlineState.gettingRanking, "busy");  // the range read never went; the flag stays
  rankPlayersAndGetRangeAnswer({false, nullptr});
  EXPECT_EQ(onlineState.gettingRanking, "");
  EXPECT_EQ(onlineState.DB_rankList, before);
}

TEST_F(RankingAnswers, TheLiveChainListsThePlayersAboveInRisingOrderThenThoseBelow) {
  rankPlayersAndReturnMyRankAnswer({true, json::array({kColumns, rankRow(12, true)})});
  EXPECT_EQ(G.rank.text(), "12");
  getTopPlayerAnswer({true, topAnswer()});
  json above = json::array({kColumns});
  // The rows come nearest first, 11 down to 6, as the descending read returns them, and the list
  // has to turn them round.
  for (int r = 11; r >= 6; --r) above.push_back(rankRow(r));
  get6playersAboveAnswer({true, above});
  onlineState.gettingRanking = "busy";
  get2playersBelowAnswer({true, json::array({kColumns, rankRow(12, true), rankRow(13)})});
  std::vector<std::string> expected = ranks(6, 13);
  expected.insert(expected.begin(), "1");
  EXPECT_EQ(onlineState.DB_rankList, expected);
  EXPECT_EQ(onlineState.gettingRanking, "");
}

}  // namespace
}  // namespace tessaly::testing
