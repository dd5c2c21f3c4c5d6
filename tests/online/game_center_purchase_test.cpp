// A Game Center player's total spent against a real server: the game sums its purchases by its
// Game Center id, and a stranger who writes that id into a row of its own and buys under it adds
// nothing to the player's total.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/process_flags.h"
#include "economy/store.h"
#include "online/game_on_a_server.h"
#include "runtime/platform/device.h"
#include "runtime/services/game_center.h"
#include "runtime/services/store.h"
#include "server/server_on_a_backend.h"
#include "state/gamer_record.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

class GameCenterPurchases : public GameOnAServer {
 protected:
  void SetUp() override {
    GameOnAServer::SetUp();
    ASSERT_TRUE(server_.started()) << server_.problem();
    useServer(server_.port(), "game-center-device");
    auto& device = app().device().details();
    device.platform = "ios";
    device.targetStore = "apple";
    auto store = std::make_unique<rt::FakeStore>("apple");
    store_ = store.get();
    app().setStore(std::move(store));
    auto gameCenter = std::make_unique<rt::FakeGameCenter>();
    gameCenter_ = gameCenter.get();
    app().setGameCenter(std::move(gameCenter));
  }

  void buyBundleThree(const std::string& transaction) {
    products_purchase(3);
    ASSERT_FALSE(store_->purchases.empty());
    store_->send({.state = "purchased", .productIdentifier = store_->purchases.back(), .identifier = transaction});
  }

  // What a stranger's own device sends, with the secret the server gave it.
  json stranger(const std::string& statement) {
    std::vector<std::pair<std::string, std::string>> headers{{"X-Tessaly-Protocol", "2"}};
    if (!strangerSecret_.empty()) headers.emplace_back("X-Tessaly-Device-Secret", strangerSecret_);
    const json answer = json::parse(server_.send(statement, headers), nullptr, false);
    if (answer.contains("deviceSecret")) strangerSecret_ = answer["deviceSecret"];
    return answer;
  }

  RunningServer server_;
  rt::FakeStore* store_ = nullptr;
  rt::FakeGameCenter* gameCenter_ = nullptr;
  std::string strangerSecret_;
};

TEST_F(GameCenterPurchases, TheTotalSpentCountsThePlayersOwnPurchasesOnly) {
  eachFrame = [&] { gameCenter_->answer({true, "G:1234567", "Ruth"}); };
  entry();
  ASSERT_TRUE(runUntil([&] {
    return processFlags.finallyFinishedInit && G.DB_id.text() != "0" &&
           row(G.DB_id.text())["iOSplayerID"] == "G:1234567";
  })) << ::testing::PrintToString(commands());
  buyBundleThree("T-1");
  ASSERT_TRUE(runUntil([] { return G.amountSpent.number() == 9.99; }))
      << G.amountSpent.text() << ::testing::PrintToString(commands()) << server_.log();

  // A stranger cannot read the total by the player's Game Center id, nor buy under it; with the
  // id written into a row of its own it can buy under it, for its own total alone.
  const std::string total = clientStatement("sumTotalPurchase", {{"G.iOSplayerID", "G:1234567"}}, {"byPlayer"});
  const std::string purchase = clientStatement(
      "reportPurchase", {{"G.deviceID", "stranger"}, {"G.iOSplayerID", "G:1234567"}, {"amount", "1000"}});
  ASSERT_EQ(stranger(clientStatement("createRecord", {{"G.deviceID", "stranger"}}))["success"], true);
  const std::string strangerRow = stranger(clientStatement("getDB_id", {{"G.deviceID", "stranger"}}))["result"][1][0];
  EXPECT_EQ(stranger(total)["success"], false);
  EXPECT_EQ(stranger(purchase)["success"], false);
  ASSERT_EQ(stranger(clientStatement(
                "updateMainGameVariables",
                {{"G.DB_id", strangerRow}, {"G.deviceID", "stranger"}, {"G.iOSplayerID", "G:1234567"}}))["success"],
            true);
  ASSERT_EQ(stranger(purchase)["success"], true);

  buyBundleThree("T-2");
  ASSERT_TRUE(runUntil([] { return G.amountSpent.number() != 9.99; })) << G.amountSpent.text();
  EXPECT_DOUBLE_EQ(G.amountSpent.number(), 19.98);
  ASSERT_TRUE(runUntil([&] { return row(G.DB_id.text())["amountSpent"] == "19.98"; })) << row(G.DB_id.text()).dump();
}

}  // namespace
}  // namespace tessaly::testing
