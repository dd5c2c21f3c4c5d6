// Account synchronisation against the real server: the game's whole start, its own HTTP client
// (libcurl) and a tessaly-server process with its SQLite file. A first start makes and fills
// the record; the same device with its documents wiped is asked whether to restore, and either
// gets its game back or starts over on the same record.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "base/process_flags.h"
#include "online/access_db.h"
#include "online/game_on_a_server.h"
#include "server/sqlite_database.h"
#include "state/book_counters.h"
#include "state/progress_list.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

class AccountsOnTheServer : public GameOnAServer {
 protected:
  void SetUp() override {
    GameOnAServer::SetUp();
    ASSERT_TRUE(server_.started()) << server_.problem();
    useServer(server_.port(), "e2e-device-1");
  }

  RunningServer server_;
};

TEST_F(AccountsOnTheServer, AFirstStartCreatesAndFillsTheRecordWithoutAQuestion) {
  const std::string id = firstStart();
  ASSERT_NE(id, "0");
  std::vector<std::string> chain;
  for (const auto& c : commands()) {
    if (chain.empty() || c != chain.back()) chain.push_back(c);
  }
  const std::vector<std::string> expected{"getDB_id",          "createRecord", "getDB_id",
                                          "createFirstFields", "getLocation",  "updateMainGameVariables"};
  auto at = chain.begin();
  for (const auto& step : expected) {
    at = std::find(at, chain.end(), step);
    ASSERT_NE(at, chain.end()) << step << " missing or out of order in " << ::testing::PrintToString(commands());
  }
  EXPECT_FALSE(app().native().alertShowing() && app().native().topAlertTitle() == "New Game");
  const json r = row(id);
  EXPECT_EQ(r["deviceID"], "e2e-device-1");
  EXPECT_EQ(r["devicePlatform"], G.platform.text());
  EXPECT_NE(r["dateFirstPlayed"], nullptr);
  EXPECT_EQ(r["lives"], "7");
  EXPECT_EQ(r["goldCoins"], "50");
  EXPECT_EQ(G.ipAddress.text(), "127.0.0.1");
}

TEST_F(AccountsOnTheServer, AfterTheFirstStartTheRecordOpensOnlyToTheDevicesSecret) {
  const std::string id = firstStart();
  ASSERT_NE(id, "0");
  ASSERT_TRUE(heldDeviceSecret().has_value());
  EXPECT_FALSE(std::filesystem::exists(documents() / "device-secret"));
  const std::string statement = "SELECT * FROM players WHERE id='" + id + "'";
  const json refused = json::parse(server_.send(statement, {{"X-Tessaly-Protocol", "2"}}));
  EXPECT_EQ(refused["success"], false);
  EXPECT_EQ(refused["error"], "device secret required");
  const json wrong = json::parse(
      server_.send(statement, {{"X-Tessaly-Protocol", "2"}, {"X-Tessaly-Device-Secret", std::string(64, '0')}}));
  EXPECT_EQ(wrong["success"], false);
  EXPECT_EQ(row(id)["deviceID"], "e2e-device-1");
  // The game's own requests still succeed.
  bool answered = false;
  accessDB(std::make_shared<const DBParams>(
      DBParams{.command = "updateMainGameVariables", .onReply = [&](bool ok) { answered = ok; }}));
  EXPECT_TRUE(runUntil([&] { return answered; }));
}

class ReturningDevice : public AccountsOnTheServer {
 protected:
  // A device that played: its record holds a better game than a fresh one, and three verses.
  // Then its documents are wiped and the game starts again, up to the question.
  void SetUp() override {
    AccountsOnTheServer::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    id_ = firstStart();
    auto db = server::SqliteDatabase(server_.sqliteFile(), 10000).connect();
    for (const char* verse : {"43:1:1", "43:1:2", "1:1:1"}) {
      db->run("INSERT INTO verse_progress (deviceID, progress) VALUES ('e2e-device-1', ?)", {std::string(verse)});
    }
    db->run(
        "UPDATE players SET score=1234.5, level=5, lives=3, goldCoins=80, bookNumber=1, chapter=2, verse=3, "
        "screensPlayed=15, nickName='Ruth', clickedAd='YES' WHERE id=?",
        {id_});
    wipeAndStartAgain();
    ASSERT_TRUE(runUntil([&] { return app().native().alertShowing() && app().native().topAlertTitle() == "New Game"; }))
        << ::testing::PrintToString(commands());
    EXPECT_EQ(G.offeredDB_id.text(), id_);
    EXPECT_EQ(G.DB_id.text(), "0") << "not this device's until the player has chosen";
    EXPECT_FALSE(sent("createRecord"));
  }

  std::string id_;
};

TEST_F(ReturningDevice, RestoreMyGameBringsTheGameBackAndRestarts) {
  ASSERT_EQ(driver().answer("Restore My Game"), "");
  ASSERT_TRUE(runUntil([&] { return P.size() == 3; })) << ::testing::PrintToString(commands());
  EXPECT_TRUE(processFlags.justRestoredGame);
  // The restart two seconds on reads the files back, with the restored game in them.
  ASSERT_TRUE(runUntil([&] { return traced("accessDB", "getLocation") >= 2; }));
  runUntil([] { return false; }, 1);
  EXPECT_EQ(G.score.number(), 1234.5);
  EXPECT_EQ(G.level.number(), 5);
  EXPECT_EQ(G.lives.number(), 7);  // the device's 7 beat the server's 3
  EXPECT_EQ(G.goldCoins.number(), 80);
  EXPECT_EQ(G.screensPlayed.number(), 15);
  EXPECT_EQ(G.bookNumber.number(), 1);
  EXPECT_EQ(G.chapter.number(), 2);
  EXPECT_EQ(G.verse.number(), 3);
  EXPECT_EQ(G.nickName.text(), "Ruth");
  EXPECT_EQ(G.agreeToTerms.text(), "yes");
  EXPECT_EQ(G.DB_id.text(), id_);
  for (const char* verse : {"43:1:1", "43:1:2", "1:1:1"}) EXPECT_TRUE(P.contains(verse)) << verse;
  EXPECT_EQ(C[43], 2);
  EXPECT_EQ(C[1], 1);
  EXPECT_FALSE(processFlags.restoringGame);
  EXPECT_EQ(row(id_)["lives"], "7");  // the restored game went back to the server
}

TEST_F(ReturningDevice, StartOverThenYesResetsTheGameOnTheSameRecord) {
  ASSERT_EQ(driver().answer("Start Over"), "");
  advance(16);
  ASSERT_EQ(app().native().topAlertTitle(), "New Game");
  ASSERT_EQ(driver().answer("Yes"), "");
  ASSERT_TRUE(runUntil([&] { return row(id_)["score"] == "0.0" || row(id_)["score"] == "0"; })) << row(id_).dump();
  EXPECT_EQ(G.DB_id.text(), id_);
  EXPECT_EQ(G.score.number(), 0);
  EXPECT_EQ(G.level.number(), 1);
  EXPECT_EQ(G.lives.number(), 7);
  EXPECT_TRUE(P.empty());
  EXPECT_EQ(row(id_)["level"], "1");
  EXPECT_FALSE(sent("restoreDeviceRecord"));
}

}  // namespace
}  // namespace tessaly::testing
