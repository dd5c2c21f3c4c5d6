// Moving a game between devices against a real tessaly-server: the new device takes the code
// on its screen and gets the game; the old device is told at its next request and starts anew.
// The other device of each case speaks the protocol directly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/screen_registry.h"
#include "online/access_db.h"
#include "online/game_on_a_server.h"
#include "runtime/native/native.h"
#include "server/running_server.h"
#include "server/sqlite_database.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;
using Headers = std::vector<std::pair<std::string, std::string>>;

Headers withSecret(const std::string& secret) {
  return {{"X-Tessaly-Protocol", "2"}, {"X-Tessaly-Device-Secret", secret}};
}

class DeviceTransfer : public GameOnAServer {
 protected:
  void SetUp() override {
    GameOnAServer::SetUp();
    ASSERT_TRUE(server_.started()) << server_.problem();
  }
  json send(const std::string& statement, const Headers& headers) {
    return json::parse(server_.send(statement, headers), nullptr, false);
  }
  // A device outside the game: its row's id and its secret.
  std::pair<std::string, std::string> otherDevice(const std::string& device) {
    const json created =
        send("INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ('" + device + "', 0, '1')",
             {{"X-Tessaly-Protocol", "2"}});
    const std::string secret = created.value("deviceSecret", "");
    const json found = send("SELECT id, email FROM players WHERE deviceID='" + device + "'", withSecret(secret));
    return {found["result"][1][0].get<std::string>(), secret};
  }
  std::string codeFor(const std::string& id, const std::string& secret) {
    const json made = send("DELETE FROM transfer_codes WHERE id='" + id + "'", withSecret(secret));
    return made["result"][1][0].get<std::string>();
  }
  void answerEveryAlert() {
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().front());
  }
  bool alertTitled(const std::string& title) {
    return app().native().alertShowing() && app().native().topAlertTitle() == title;
  }

  RunningServer server_;
};

TEST_F(DeviceTransfer, TheNewDeviceTypesTheCodeAndGetsTheGame) {
  const auto [oldId, oldSecret] = otherDevice("old-phone");
  server::SqliteDatabase(server_.sqliteFile(), 10000).connect()->run("UPDATE players SET level=6 WHERE id=?", {oldId});
  const std::string code = codeFor(oldId, oldSecret);

  useServer(server_.port(), "new-phone");
  const std::string ownId = firstStart();
  answerEveryAlert();
  openScreen("transferCodeScreen");
  ASSERT_EQ(driver().type(code), "");
  ASSERT_EQ(driver().tap("Bring My Game Here"), "");
  ASSERT_TRUE(runUntil([] { return processFlags.justRestoredGame; })) << ::testing::PrintToString(commands());
  EXPECT_EQ(G.DB_id.text(), oldId);
  EXPECT_NE(ownId, oldId);
  EXPECT_EQ(G.level.number(), 6);
  EXPECT_EQ(row(oldId)["deviceID"], "new-phone");
  // The old device's secret no longer opens it, and the old device hears why.
  EXPECT_EQ(send("SELECT * FROM players WHERE id='" + oldId + "'", withSecret(oldSecret))["error"],
            "moved to another device");
  // The same code a second time is refused on screen.
  answerEveryAlert();
  openScreen("transferCodeScreen");
  ASSERT_EQ(driver().type(code), "");
  ASSERT_EQ(driver().tap("Bring My Game Here"), "");
  ASSERT_TRUE(runUntil([&] { return alertTitled("Transfer Code"); }));
  EXPECT_EQ(G.DB_id.text(), oldId);
}

TEST_F(DeviceTransfer, TheOldDeviceIsToldAndStartsAsANewDevice) {
  useServer(server_.port(), "old-laptop");
  const std::string id = firstStart();
  const std::string code = codeFor(id, heldDeviceSecret().value());
  const auto [newId, newSecret] = otherDevice("new-laptop");
  const json moved =
      send("UPDATE players SET deviceID='new-laptop' WHERE transferCode='" + code + "'", withSecret(newSecret));
  ASSERT_EQ(moved["success"], true) << moved.dump();

  accessDB(dbParams("updateMainGameVariables"));
  ASSERT_TRUE(runUntil([&] { return alertTitled("Your Game Has Moved"); })) << ::testing::PrintToString(commands());
  ASSERT_EQ(driver().answer("OK"), "");
  ASSERT_TRUE(runUntil([&] { return G.DB_id.text() != "0" && G.DB_id.text() != id && !row(G.DB_id.text()).empty(); }))
      << ::testing::PrintToString(commands());
  EXPECT_EQ(G.level.number(), 1);
  EXPECT_EQ(row(id), json::object()) << "the moved game is not this device's";
  EXPECT_EQ(send("SELECT * FROM players WHERE id='" + id + "'", withSecret(newSecret))["success"], true);
}

}  // namespace
}  // namespace tessaly::testing
