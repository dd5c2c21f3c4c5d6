// The ranking against a real tessaly-server: a few dozen registered players, the server's own
// timer rebuilding sortedplayers_cron, and the game's client fetching and drawing the window
// around the player — on SQLite and, where the machine has it, MariaDB.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "base/layout_units.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "online/access_db.h"
#include "online/online_state.h"
#include "runtime/http/curl_http.h"
#include "screens/screens_state.h"
#include "server/backend_fixture.h"
#include "server/running_server.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"
#include "ui/ui_state.h"

namespace tessaly::testing {
namespace {

// Runs the whole path of the ranking: rows are written into the store, a server process ranks them
// on its timer, and the game's HTTP client reads the result into onlineState, from which the
// screen draws its table. SetUp returns once the server has ranked the registered players, so the
// tests can ask at once. The server and the transfers run in real time while the game's loop moves
// only when advanced, so waits go through runUntil, which drives both.
constexpr int kPlayers = 40;

class RankingOnTheServer : public GameTest, public ::testing::WithParamInterface<Backend> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // The skip leaves SetUp here, before a store is opened, and the test body does not run.
    if (const std::string why = backendUnavailable(GetParam()); !why.empty()) GTEST_SKIP() << why;
    BackendStorage storage = openBackend(GetParam(), folder_.path());
    ASSERT_TRUE(storage.database) << storage.problem;
    database_ = std::move(storage.database);
    connection_ = std::move(storage.connection);
    std::vector<std::string> serverSettings = std::move(storage.serverSettings);
    serverSettings.push_back("rankingRefreshSeconds=1");
    // Rows left from another case would upset the count of ranked players that SetUp waits for.
    for (const char* table : {"players", "sortedplayers", "sortedplayers_cron"}) {
      connection_->execute("DELETE FROM " + tableOn(GetParam(), table));
    }
    registerPlayers();
    server_ = std::make_unique<RunningServer>(serverSettings);
    ASSERT_TRUE(server_->started()) << server_->problem();
    setUnsetGamerVariables();
    settings().set("serverPrefix", "http://");
    // The port is known only once the server has started, so the client's settings come after it.
    settings().set("serverDomain", "127.0.0.1:" + std::to_string(server_->port()));
    settings().set("checksumMultiplier", 7);
    app().setHttp(std::make_unique<rt::CurlHttp>(loop(), rt::CurlHttp::kDefaultTimeout, 100));
    // Waits for a rebuild of the ranking that holds exactly the registered players. If the
    // unregistered one were ranked too, the count would be 41 and the wait would run out.
    ASSERT_TRUE(runUntil([&] { return rankedOnTheServer() == kPlayers; })) << server_->log();
  }

  // Player i (1 … 40) is ranked i-th: levels fall with i. One unregistered player is not ranked.
  void registerPlayers() {
    const std::string sql =
        "INSERT INTO players (deviceID, email, nickName, level, accuracy, cityAndState) VALUES (?, ?, ?, ?, ?, ?)";
    // Level 200 - i gives player 1 level 199 and player 40 level 160. Accuracy is the same for all
    // of them, so the level alone settles the order and a player's number is also the expected
    // rank.
    for (int i = 1; i <= kPlayers; ++i) {
      std::string name = "Player " + std::to_string(i);
      if (i == 3) name = "🙏 Grace 😀";
      if (i == 4) name = "שלום";
      connection_->run(sql, {"device-" + std::to_string(i), "p" + std::to_string(i) + "@example.org", name,
                             std::int64_t{200 - i}, std::string("87.5"), std::string("Springfield")});
    }
    // The empty email is what keeps this player out. With level 999 the row would otherwise take
    // rank 1 and push the others down by one.
    connection_->run("INSERT INTO players (deviceID, email, nickName, level, accuracy) VALUES (?, '', ?, ?, ?)",
                     {std::string("device-unregistered"), std::string("Nobody"), std::int64_t{999}, std::string("99")});
  }

  std::size_t rankedOnTheServer() {
    return connection_->run("SELECT id FROM " + tableOn(GetParam(), "sortedplayers_cron"), {}).rows.size();
  }
  std::string idOf(int player) {
    return *connection_->run("SELECT id FROM players WHERE deviceID = ?", {"device-" + std::to_string(player)})
                .rows.at(0)
                .at(0);
  }

  // The deadline counts real seconds, while each pass moves the game on by 16 ms of its own time.
  // The short sleep gives the server and the transfer time to work. The condition is tried once
  // more at the end, so a result that arrives during the last pass still counts.
  bool runUntil(const std::function<bool()>& done, int seconds = 20) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < deadline) {
      if (done()) return true;
      advance(16);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  // The ranks the table shows, top to bottom, and the rank of the row marked as the player's.
  std::vector<std::string> drawnRanks(std::string& marked) {
    // An absent table gives an empty list. The marked rank is written only when a cell lies in the
    // own row, so the caller should pass a fresh string if it means to check it.
    std::vector<std::string> ranks;
    const rt::Group* rows = screensState.G_rankingRows.get();
    if (!rows) return ranks;
    float ownY = -1;
    // The own row is looked for in a pass of its own, so its place among the children does not
    // matter; -1 means there is none.
    for (const auto& child : rows->children()) {
      if (child->name == "ownRow") ownY = child->y;
    }
    for (const auto& child : rows->children()) {
      if (child->name != "rankCell") continue;
      const auto& text = static_cast<const rt::Text&>(*child).text();
      ranks.push_back(text);
      // A cell belongs to the own row when its y falls within one font size from that row's y.
      // With a font size of 20 and the row at 100, that is from 100 up to but not including 120.
      if (ownY >= 0 && child->y >= ownY && child->y < ownY + 2 * layoutUnits.mainFontSize * 0.5) marked = text;
    }
    return ranks;
  }

  // Members are destroyed in reverse order: the server first, then the connection and the
  // database, and the folder last, after what was opened in it.
  TempFolder folder_;
  std::unique_ptr<server::Database> database_;
  std::unique_ptr<server::Connection> connection_;
  std::unique_ptr<RunningServer> server_;
};

std::vector<std::string> ranks(std::initializer_list<int> first, int from, int to) {
  std::vector<std::string> out;
  for (int r : first) out.push_back(std::to_string(r));
  for (int r = from; r <= to; ++r) out.push_back(std::to_string(r));
  return out;
}

TEST_P(RankingOnTheServer, TheTableIsTheWindowAroundThePlayer) {
  struct Case {
    int player;
    std::vector<std::string> shown;
  } cases[] = {{30, ranks({1}, 26, 32)}, {5, ranks({1}, 3, 9)}, {2, ranks({}, 1, 6)}};
  for (const Case& c : cases) {
    // The record has to name the same player twice: the range read finds the rank by DB_id, and
    // the own row is recognised by deviceID. The rank starts at "0", so it cannot be left over
    // from the case before.
    G.registration = 1;
    G.DB_id = idOf(c.player);
    G.deviceID = "device-" + std::to_string(c.player);
    G.rank = "0";
    // The room on screen and the last ranking drawn would otherwise carry over from the previous
    // case.
    onlineState.totalNumberOfRankingsWeHaveRoomToDisplay.reset();
    screensState.lastDisplayedRanking.reset();
    accessDB(dbParams("getTopPlayerFromCronRank"));
    // The flag is raised within the call itself. Without this check the wait below could pass
    // before anything had been asked.
    ASSERT_EQ(onlineState.gettingRanking, "busy");
    ASSERT_TRUE(runUntil([] { return onlineState.gettingRanking.empty(); })) << server_->log();
    EXPECT_EQ(onlineState.DB_rankList, c.shown) << "player ranked " << c.player;

    openScreen("progressAndRankingScreen");
    std::string marked;
    EXPECT_EQ(drawnRanks(marked), c.shown) << "player ranked " << c.player;
    EXPECT_EQ(marked, std::to_string(c.player)) << "the player's own row is marked";
    // What the opened screen left running must not act during the next case, when runUntil
    // advances the loop again.
    loop().timers().clear();
    loop().transitions().clear();
  }
  EXPECT_EQ(onlineState.DB_nickNameList.at(2), "🙏 Grace 😀");  // ranks 1 … 6: the emoji name as stored
  EXPECT_EQ(onlineState.DB_nickNameList.at(3), "שלום");
}

TEST_P(RankingOnTheServer, AServerThatStopsAnsweringLeavesThePreviousTableAndTheSpinner) {
  G.registration = 1;
  G.DB_id = idOf(30);
  G.deviceID = "device-30";
  accessDB(dbParams("getTopPlayerFromCronRank"));
  ASSERT_TRUE(runUntil([] { return onlineState.gettingRanking.empty(); }));
  openScreen("progressAndRankingScreen");
  std::string marked;
  const auto before = drawnRanks(marked);
  // Two empty tables would compare equal below and prove nothing.
  ASSERT_FALSE(before.empty());
  advance(2000);
  server_.reset();  // no answer will come
  accessDB(dbParams("getTopPlayerFromCronRank"));
  openScreen("progressAndRankingScreen");
  EXPECT_EQ(drawnRanks(marked), before);
  EXPECT_TRUE(screensState.thinking_D);
  advance(1000);  // four refresh checks
  EXPECT_TRUE(screensState.thinking_D);
  // The player can still leave the screen while the answer is outstanding.
  EXPECT_TRUE(uiState.continue_B);
  EXPECT_TRUE(uiState.continue_B.get()->enabled);
}

INSTANTIATE_TEST_SUITE_P(Stores, RankingOnTheServer, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
