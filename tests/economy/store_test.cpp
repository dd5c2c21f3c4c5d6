// Store bundles through the scripted store: connection, product texts, the purchase with its
// please-wait layer, every transaction outcome, one grant per transaction, the simulator.
#include "economy/store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "economy/economy_state.h"
#include "effects/effects_state.h"
#include "flow/initialize_variables.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "online/online_fixture.h"
#include "online/online_state.h"
#include "runtime/services/store.h"
#include "state/saved_files.h"
#include "support/sent_statements.h"

namespace tessaly::testing {
namespace {

// Plays the store's side of a purchase and checks what the game makes of it. A test installs a
// fake store, calls products_init, usually starts a purchase with products_purchase, then sends
// transaction events and looks at the balances, the please-wait layer, the consumed or finished
// lists and the screens opened. Store kind and platform must be set before products_init, which
// picks the product ids by them. Openings of chosen screens go into one static list through a
// changed screen table. Bundle positions count from 1, so position 3 is the entry at index 2 here,
// g250l100.
const std::vector<std::string> kAllFive{"g50l20", "g100l50", "g250l100", "g600l250", "g1000l400"};

// Calls that leave out the id all speak of the same transaction, T-1. A test that wants a second
// grant has to pass another id.
rt::StoreTransaction transaction(std::string state, std::string product = "g250l100", std::string id = "T-1") {
  return {.state = std::move(state), .productIdentifier = std::move(product), .identifier = std::move(id)};
}

// The list outlives each test because it is static; recordScreenOpenings empties it during set-up.
std::vector<std::string>& screensOpened() {
  static std::vector<std::string> opened;
  return opened;
}

// The screens a store event opens are recorded instead of built.
void recordScreenOpenings(std::initializer_list<const char*> names) {
  screensOpened().clear();
  // A copy is edited and then installed whole; screens that are not named keep their real openers.
  auto table = screenTable();
  for (auto& entry : table) {
    for (const char* name : names) {
      if (entry.name != name) continue;
      // The name is copied into the recorder as a string, since the recorder stays in the table
      // after this call returns. An opening without arguments is noted as "matchScreen(,)".
      entry.open = [name = std::string(name)](const ScreenArgs& args) {
        screensOpened().push_back(name + "(" + args.text(0) + "," + args.text(1) + ")");
      };
    }
  }
  setScreenTable(table);
}

// Counts only openings with exactly these two arguments; the same screen opened for another reason
// does not count.
int offersOpened() {
  return static_cast<int>(
      std::count(screensOpened().begin(), screensOpened().end(), "getMoreLivesAndGold(Lives,transactionCallback)"));
}

class StoreBundles : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    useStore("google", "android");
    recordScreenOpenings({"getMoreLivesAndGold", "matchScreen"});
  }
  // Store kind and platform are held in several state objects, which must agree, so they are set
  // together here. A second call in a test replaces the fake, and store() then refers to the new
  // one with empty lists.
  void useStore(const std::string& kind, const std::string& platform) {
    auto fake = std::make_unique<rt::FakeStore>(kind);
    store_ = fake.get();
    app().setStore(std::move(fake));
    G.store = kind;
    G.platform = platform;
    effectsState.isAndroid = platform == "android" ? 1 : 0;
    onlineState.isIOS = platform == "ios" ? 1 : 0;
  }
  rt::FakeStore& store() { return *store_; }
  bool pleaseWaitShown() const { return screenGroups.G_pleaseWait.get() != nullptr; }

  rt::FakeStore* store_ = nullptr;
};

TEST_F(StoreBundles, GooglePlayConnectsOnceAndItsOwnTextsReplaceTheDefaultsOfThePositionsItKnows) {
  products_init();
  // A repeated init must not open a second connection.
  products_init();
  EXPECT_EQ(store().inits, 1);
  ASSERT_TRUE(store().send({.state = "initialized"}));
  EXPECT_TRUE(store().requestedProducts.empty());  // 1 ms later
  advance(2);
  ASSERT_EQ(store().requestedProducts.size(), 1u);
  EXPECT_EQ(store().requestedProducts[0], kAllFive);
  // The store prices one id, rejects another and says nothing of the other three.
  ASSERT_TRUE(store().answerProducts({.products = {{.productIdentifier = "g50l20",
                                                    .description = "20 Lives and 50 Gold",
                                                    .localizedPrice = "2,79 €",
                                                    .priceAmountMicros = 2790000,
                                                    .priceCurrencyCode = "EUR"}},
                                      .invalidProducts = {"g100l50"}}));
  // The text for sale is the description, two spaces and the local price. Position 2 was rejected,
  // so its default text and $5.99 must survive below.
  EXPECT_EQ(economyState.productDescriptions[1], "20 Lives and 50 Gold  2,79 €");
  EXPECT_EQ(economyState.costForLivesAndGold[1], "2,79 €");
  EXPECT_EQ(economyState.priceAmountMicros[1], 2790000);
  EXPECT_EQ(economyState.priceCurrencyCode[1], "EUR");
  EXPECT_EQ(economyState.productDescriptions[2], ">50 Lives & 100 Gold  $5.99");
  EXPECT_EQ(economyState.costForLivesAndGold[2], "$5.99");
}

TEST_F(StoreBundles, OnIOSTheAppStoreIdsAreSoldTheDefaultTextsStandAndTransactionsAreFinished) {
  // Replaces the Google store from SetUp; this has to come before products_init, or the lower-case
  // ids would be chosen.
  useStore("apple", "ios");
  products_init();
  EXPECT_EQ(economyState.productIDs[3], "G250L100");
  EXPECT_EQ(store().inits, 1);
  EXPECT_EQ(economyState.productDescriptions[1], ">20 Lives & 50 Gold  $2.99");
  products_purchase(3);
  EXPECT_EQ(store().purchases, std::vector<std::string>{"G250L100"});
  store().send(transaction("purchased", "G250L100", "A-7"));
  EXPECT_EQ(G.lives.number(), 7 + 100);
  // An Apple transaction is closed by its transaction id, whereas the Google tests look for the
  // product id in the consumed list.
  EXPECT_EQ(store().finished, std::vector<std::string>{"A-7"});
  EXPECT_TRUE(store().consumed.empty());
}

TEST_F(StoreBundles, BundleThreeIsGrantedOnceReportedAndConsumedEvenWhenTheStoreTellsOfItAgain) {
  G.lives = 3;
  G.goldCoins = 10;
  products_init();
  products_purchase(3);
  EXPECT_TRUE(pleaseWaitShown());
  EXPECT_EQ(economyState.currentPurchaseID, "g250l100");
  EXPECT_EQ(store().purchases, std::vector<std::string>{"g250l100"});

  store().send(transaction("purchased"));
  EXPECT_FALSE(pleaseWaitShown());
  EXPECT_EQ(G.lives.number(), 103);
  EXPECT_EQ(G.goldCoins.number(), 260);
  EXPECT_EQ(G.buyer.number(), 1);
  // The outer list holds calls and the inner one the ids of a call: one call that consumes one
  // product.
  EXPECT_EQ(store().consumed, std::vector<std::vector<std::string>>{{"g250l100"}});
  // The report goes out only once time moves on, so the statement is looked for after a short
  // advance.
  advance(5);
  EXPECT_NE(sentStatementWith(http(), "INSERT INTO purchases")
                .find("'$9.99', '9.99', 'Lives:Gold', '100:250', CURDATE(), 'android'"),
            std::string::npos)
      << sentStatementWith(http(), "INSERT INTO purchases");

  // Both events carry T-1, which has been granted already, so neither the repeat nor the restore
  // may add lives.
  store().send(transaction("purchased"));
  store().send(transaction("restored"));
  EXPECT_EQ(G.lives.number(), 103);

  // The next start of the program: the record of granted transactions outlives it.
  saveGame();
  // Wiping memory between save and load means that the knowledge of T-1 can come only from the
  // saved file. Without the reset this part would pass on leftovers.
  resetGameRecords();
  initializeVariablesOnce();
  loadGame();
  products_init();
  store().send(transaction("restored"));
  EXPECT_EQ(G.lives.number(), 103);
  EXPECT_EQ(G.goldCoins.number(), 260);

  // Grants are told apart by transaction id and not by product, so T-2 adds another 100 to the 103
  // lives.
  store().send(transaction("purchased", "g250l100", "T-2"));  // a new purchase of the same bundle
  EXPECT_EQ(G.lives.number(), 203);
}

TEST_F(StoreBundles, ARestoreWithoutATransactionAndUnknownIdsGrantNothing) {
  products_init();
  // One event names a real bundle but has no transaction id, the other has an id but names no
  // bundle on sale. Both must leave the starting 7 lives alone.
  store().send(transaction("restored", "g250l100", ""));
  store().send(transaction("purchased", "g9999l9999", "T-3"));
  EXPECT_EQ(G.lives.number(), 7);
  EXPECT_EQ(G.buyer.number(), 0);
}

TEST_F(StoreBundles, FailedPurchasesReopenTheLivesOfferOnlyWithoutLivesAndNeverLeaveTheScreenCovered) {
  // The two cases of type 7 differ only in isError: with it set, the bundles are consumed and no
  // offer opens; without it, both happen. A pending purchase lifts the cover but makes no offer,
  // even with 0 lives.
  const struct {
    const char* what;
    int lives;
    rt::StoreTransaction event;
    bool offerAgain;
    bool consumeAll;
  } cases[] = {
      {"cancelled with 0 lives", 0, transaction("cancelled"), true, false},
      {"failed with 0 lives", 0, transaction("failed"), true, false},
      {"an error with 0 lives", 0, {.state = "failed", .isError = true, .errorType = 3}, true, false},
      {"cancelled with lives left", 2, transaction("cancelled"), false, false},
      {"already owned (type 7)", 0, {.state = "failed", .isError = true, .errorType = 7}, false, true},
      {"failed as already owned", 0, {.state = "failed", .errorType = 7}, true, true},
      {"pending", 0, transaction("pending"), false, false},
  };
  products_init();
  for (const auto& c : cases) {
    // The cases share one store and one record, so whatever the previous case left behind is
    // cleared first.
    screensOpened().clear();
    G.lives = c.lives;
    store().consumed.clear();
    // Filled on purpose, so that the check for an empty string below proves that the event cleared
    // it.
    economyState.goHereAfterPurchase = "matchScreen";
    products_purchase(1);
    ASSERT_TRUE(pleaseWaitShown()) << c.what;
    store().send(c.event);
    EXPECT_FALSE(pleaseWaitShown()) << c.what;
    EXPECT_EQ(economyState.goHereAfterPurchase, "") << c.what;
    // The offer opens a moment after the event, so it is counted only after time has moved.
    advance(2);
    EXPECT_EQ(offersOpened(), c.offerAgain ? 1 : 0) << c.what;
    // Compares two truths: all five ids must have been consumed in a single call exactly when the
    // case expects it.
    EXPECT_EQ(store().consumed == std::vector<std::vector<std::string>>{kAllFive}, c.consumeAll) << c.what;
  }
}

TEST_F(StoreBundles, APurchaseOpensTheScreenItWasStartedFor) {
  products_init();
  economyState.goHereAfterPurchase = "matchScreen";
  products_purchase(2);
  store().send(transaction("purchased", "g100l50"));
  // The screen opens with a delay. The whole list is compared, so a lives offer opened as well
  // would fail the test.
  advance(60);
  EXPECT_EQ(screensOpened(), std::vector<std::string>{"matchScreen(,)"});
  EXPECT_EQ(economyState.goHereAfterPurchase, "");
}

TEST_F(StoreBundles, TheSimulatorGrantsAtOnceWithoutStoreOrCover) {
  // Set before products_init, which must then leave the installed fake unconnected. The grant of
  // 50 lives and 100 gold follows without any store event.
  processFlags.simulator = true;
  products_init();
  EXPECT_TRUE(storeAvailable());
  products_purchase(2);
  EXPECT_FALSE(pleaseWaitShown());
  EXPECT_EQ(G.lives.number(), 7 + 50);
  EXPECT_EQ(G.goldCoins.number(), 50 + 100);
  EXPECT_TRUE(store().purchases.empty());
  EXPECT_EQ(store().inits, 0);
}

TEST_F(StoreBundles, WithoutAStoreNothingIsSoldAndNothingCoversTheScreen) {
  app().setStore(std::make_unique<rt::DesktopStore>());
  G.store = "none";
  products_init();
  EXPECT_FALSE(storeAvailable());
  // Positions 0 and 6 lie just outside the five bundles and 3 is a real one; none of them may
  // grant anything or raise the cover.
  for (int position : {0, 3, 6}) products_purchase(position);
  EXPECT_FALSE(pleaseWaitShown());
  EXPECT_EQ(G.lives.number(), 7);

  useStore("google", "android");
  products_init();
  // Selling is switched off after the connection is made, so availability has to be asked again at
  // the time of purchase.
  store().sells = false;
  EXPECT_FALSE(storeAvailable());
  products_purchase(3);
  EXPECT_FALSE(pleaseWaitShown());
  EXPECT_TRUE(store().purchases.empty());
}

// Needs a set-up of its own because it builds on the match fixture. Screens are not recorded here,
// and the store is connected before a match is opened.
class PurchaseDuringAMatch : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    auto fake = std::make_unique<rt::FakeStore>("google");
    store_ = fake.get();
    app().setStore(std::move(fake));
    G.store = "google";
    G.platform = "android";
    products_init();
  }
  rt::FakeStore* store_ = nullptr;
};

TEST_F(PurchaseDuringAMatch, ACountdownWithFewerThanFiftyStepsLeftIsSetBackToFifty) {
  openMatch();
  matchState.countdownTimer = 12;
  // The event alone grants the bundle, with no products_purchase before it. It lifts the countdown
  // from 12 to 50, while the 60 set below is above the floor and stays. The ids differ because a
  // repeated M-1 would not be granted.
  store_->send(transaction("purchased", "g50l20", "M-1"));
  EXPECT_EQ(matchState.countdownTimer, 50);
  matchState.countdownTimer = 60;
  store_->send(transaction("purchased", "g50l20", "M-2"));
  EXPECT_EQ(matchState.countdownTimer, 60);
  advance(10000);  // the hearts fly into the top bar one by one
  // Checked only after the flight of the hearts: 7 lives at the start and 20 from each bundle make
  // 47.
  EXPECT_EQ(G.lives.number(), 7 + 20 + 20);
}

}  // namespace
}  // namespace tessaly::testing
