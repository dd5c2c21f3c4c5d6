// A bought bundle reaches the real server: the game's whole start against a tessaly-server
// process, its own HTTP client, and the scripted store selling bundle 3.
#include <gtest/gtest.h>

#include "base/process_flags.h"
#include "base/settings.h"
#include "economy/store.h"
#include "flow/startup.h"
#include "online/game_on_a_server.h"
#include "runtime/platform/device.h"
#include "runtime/services/store.h"
#include "server/running_server.h"
#include "server/sqlite_database.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"

namespace tessaly::testing {
namespace {

// Buys a bundle through a scripted store and checks both ends: the player's record in the client
// and the row in the server's SQLite file. SetUp points the client at the server's port, makes the
// device an Android one that sells through Google, and installs the fake store. The test runs the
// whole start, asks for the purchase, plays the store's answer and waits for the total spent
// before it reads the table. The device id store-device-1 ties the client to the query in
// purchases(), so both places must use the same text.
class PurchasesOnTheServer : public GameOnAServer {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    ASSERT_TRUE(server_.started()) << server_.problem();
    useServer(server_.port(), "store-device-1");
    auto& device = app().device().details();
    device.platform = "android";
    device.targetStore = "google";
    auto fake = std::make_unique<rt::FakeStore>("google");
    // The app takes ownership of the fake; this raw pointer is valid only while the app keeps that
    // store.
    store_ = fake.get();
    app().setStore(std::move(fake));
  }

  server::ResultRows purchases() {
    auto db = server::SqliteDatabase(server_.sqliteFile(), 10000).connect();
    return db->run(
        "SELECT price, amount, itemPurchased, howManyPurchased, store, devicePlatform, lives, goldCoins "
        "FROM purchases WHERE deviceID = ?",
        {std::string("store-device-1")});
  }

  RunningServer server_;
  rt::FakeStore* store_ = nullptr;
};

TEST_F(PurchasesOnTheServer, BundleThreeIsGrantedAndItsRowAndTheTotalSpentComeBack) {
  entry();
  ASSERT_TRUE(runUntil([] { return processFlags.finallyFinishedInit && G.DB_id.text() != "0" && !G.DB_id.absent(); }));
  ASSERT_EQ(store_->inits, 1);
  // Balances are read after the start has finished, so whatever the start itself changes is not
  // mistaken for part of the grant.
  const double livesBefore = G.lives.number(), goldBefore = G.goldCoins.number();

  products_purchase(3);
  ASSERT_EQ(store_->purchases, std::vector<std::string>{"g250l100"});
  store_->send({.state = "purchased", .productIdentifier = "g250l100", .identifier = "GPA.1234-5678"});
  EXPECT_EQ(G.lives.number(), livesBefore + 100);
  EXPECT_EQ(G.goldCoins.number(), goldBefore + 250);
  EXPECT_EQ(G.buyer.number(), 1);

  ASSERT_TRUE(runUntil([] { return G.amountSpent.number() == 9.99; })) << G.amountSpent.text();
  const server::ResultRows rows = purchases();
  ASSERT_EQ(rows.rows.size(), 1u);
  // Cells are compared as text. The casts to int keep std::to_string from writing decimals: 7
  // lives before the purchase must read "107", not "107.000000".
  const std::vector<server::Cell> expected{"$9.99",
                                           "9.99",
                                           "Lives:Gold",
                                           "100:250",
                                           "google",
                                           "android",
                                           std::to_string(static_cast<int>(livesBefore) + 100),
                                           std::to_string(static_cast<int>(goldBefore) + 250)};
  EXPECT_EQ(rows.rows[0], expected);

  // Told again (a restart of the store's queue): nothing more is granted or reported.
  store_->send({.state = "restored", .productIdentifier = "g250l100", .identifier = "GPA.1234-5678"});
  // The condition never holds, so this is a plain wait that gives a wrongly sent second report
  // time to reach the table.
  runUntil([] { return false; }, 1);
  EXPECT_EQ(purchases().rows.size(), 1u);
  EXPECT_EQ(G.lives.number(), livesBefore + 100);
}

}  // namespace
}  // namespace tessaly::testing
