// Moving a game between devices against a real tessaly-server: the new device takes the code
// on its screen and gets the game; the old device is told at its next request and starts anew.
// The other device of each case speaks the protocol directly.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <tuple>

#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "online/access_db.h"
#include "online/game_on_a_server.h"
#include "online/online_state.h"
#include "runtime/native/native.h"
#include "runtime/platform/device.h"
#include "runtime/services/game_center.h"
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

  std::string shownText(const std::string& name) {
    auto group = screenGroups.G_transfer.lock();
    if (!group) return {};
    for (const auto& child : group->children()) {
      if (auto* text = dynamic_cast<rt::Text*>(child.get()); text && child->name == name) return text->text();
    }
    return {};
  }
  // This device as an iPhone whose Game Center player is `player`.
  void asIPhone(const std::string& device, const std::string& player) {
    useServer(server_.port(), device);
    app().device().details().platform = "ios";
    auto gameCenter = std::make_unique<rt::FakeGameCenter>();
    rt::FakeGameCenter* fake = gameCenter.get();
    app().setGameCenter(std::move(gameCenter));
    eachFrame = [fake, player] { fake->answer({true, player, "Ruth"}); };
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
  // Used, the code moves nothing for anyone else.
  const auto [thirdId, thirdSecret] = otherDevice("third-phone");
  EXPECT_EQ(send("UPDATE players SET deviceID='third-phone' WHERE transferCode='" + code + "'",
                 withSecret(thirdSecret))["error"],
            "wrong transfer code");
  // A wrong code is refused on screen, and the player may try again.
  answerEveryAlert();
  openScreen("transferCodeScreen");
  ASSERT_EQ(driver().type("AAAA-BBBB-CCCC"), "");
  ASSERT_EQ(driver().tap("Bring My Game Here"), "");
  ASSERT_TRUE(runUntil([&] { return alertTitled("Transfer Code"); }));
  EXPECT_EQ(G.DB_id.text(), oldId);
  // The code went in a request's body, and the server's log holds none of it.
  EXPECT_NE(server_.log().find("access POST database"), std::string::npos) << server_.log();
  std::string plain = code;
  std::erase(plain, '-');
  for (const std::string& written : {code, plain}) EXPECT_EQ(server_.log().find(written), std::string::npos);
}

TEST_F(DeviceTransfer, TheOldDeviceIsToldAndStartsAsANewDevice) {
  useServer(server_.port(), "old-laptop");
  const std::string id = firstStart();
  answerEveryAlert();
  // The settings' entry shows the code; the answer kept for the log holds it no more.
  openScreen("moveGameScreen");
  std::string code;
  ASSERT_TRUE(runUntil([&] {
    code = shownText("transferCode");
    return code.size() == 14 && code[4] == '-';
  })) << code;
  EXPECT_EQ(onlineState.dbWebListenerString.find(code), std::string::npos) << onlineState.dbWebListenerString;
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

// The player's Game Center row lives on a device whose secret this one does not hold: no restore
// that must fail is offered; the device gets a row of its own and the question about a code.
class GameOnAnotherDevice : public DeviceTransfer {
 protected:
  void SetUp() override {
    DeviceTransfer::SetUp();
    std::tie(oldId_, oldSecret_) = otherDevice("old-iphone");
    server::SqliteDatabase(server_.sqliteFile(), 10000)
        .connect()
        ->run("UPDATE players SET level=5, iOSplayerID='G:77' WHERE id=?", {oldId_});
    asIPhone("new-iphone", "G:77");
    entry();
    ASSERT_TRUE(runUntil([&] { return alertTitled("Your Game Is on Another Device"); }))
        << ::testing::PrintToString(commands());
    EXPECT_FALSE(sent("restoreDeviceRecord"));
    ownId_ = G.DB_id.text();
    EXPECT_NE(ownId_, oldId_);
    EXPECT_FALSE(row(ownId_).empty()) << "the device's own row, opened by its own secret";
  }
  std::string oldId_, oldSecret_, ownId_;
};

TEST_F(GameOnAnotherDevice, StartingOverKeepsTheDevicesOwnRow) {
  ASSERT_EQ(driver().answer("Start Over"), "");
  advance(3000);
  EXPECT_EQ(G.DB_id.text(), ownId_);
  EXPECT_FALSE(app().native().alertShowing() && app().native().topAlertTitle() == "Restore Failed");
  EXPECT_EQ(row(oldId_), json::object()) << "the other device's game stays closed to this one";
}

TEST_F(GameOnAnotherDevice, TheCodeBringsItHere) {
  ASSERT_EQ(driver().answer("I have a transfer code"), "");
  ASSERT_TRUE(runUntil([&] { return bool(screenGroups.G_transfer); }));
  answerEveryAlert();  // the start's welcome
  ASSERT_EQ(driver().type(codeFor(oldId_, oldSecret_)), "");
  ASSERT_EQ(driver().tap("Bring My Game Here"), "");
  ASSERT_TRUE(runUntil([] { return processFlags.justRestoredGame; })) << ::testing::PrintToString(commands());
  EXPECT_EQ(G.DB_id.text(), oldId_);
  EXPECT_EQ(G.level.number(), 5);
}

}  // namespace
}  // namespace tessaly::testing
