// The offer window for more lives or gold: its heading and choices for the player's gold,
// lives and registration, and the trade of gold for lives.
#include "support/offer_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "economy/daily_lives.h"
#include "match/match_fixture.h"
#include "match/power_ups.h"
#include "online/online_fixture.h"
#include "online/online_state.h"
#include "online/url_encode.h"
#include "screens/more_lives_and_gold.h"
#include "state/gamer_record.h"

namespace tessaly::testing {
namespace {

// The tests that compare a whole title run without a store, so this note follows every heading
// they expect.
const std::string kNoStore = "\n\nPurchases are not available on this device.";

class OfferWindow : public OnlineTest {
 protected:
  // A trade is reported as a request whose URL carries the encoded start of an SQL insert. Every
  // request sent so far is searched, and each match adds one, so a trade reported twice would show
  // as 2.
  int tradesReported() const {
    int n = 0;
    for (std::size_t i = 0; i < sent(); ++i)
      n += url(i).find(urlencode("INSERT INTO lives_for_gold")) != std::string::npos;
    return n;
  }
};

TEST_F(OfferWindow, TheChoicesFollowGoldLivesAndRegistration) {
  struct Case {
    const char* item;
    bool support;
    int gold, lives, registered;
    std::string heading;
    std::vector<std::string> choices;
  } cases[] = {
      {"Lives",
       false,
       120,
       0,
       0,
       "Out of Lives.\nGet More!",
       {"5 Lives for 50 Gold", "11 Lives for 100 Gold", "Connect for 7 Lives & 20 Gold!", "5 FREE Lives Tomorrow"}},
      {"Lives",
       false,
       30,
       0,
       0,
       "Out of Lives.\nGet More!",
       {"Connect for 7 Lives & 20 Gold!", "5 FREE Lives Tomorrow"}},
      {"Lives",
       false,
       160,
       0,
       1,
       "Out of Lives.\nGet More!",
       {"5 Lives for 50 Gold", "11 Lives for 100 Gold", "18 Lives for 150 Gold", "5 FREE Lives Tomorrow"}},
      {"Gold", false, 3, 4, 0, "Out of Gold.\nGet More!", {"Connect for 7 Lives & 20 Gold!", "No Purchase Now"}},
      {"Gold", true, 12, 4, 0, "Thank you\nfor your Support!", {"No Purchase Now"}},
      {"Gold", true, 0, 4, 0, "Out of Gold.\nGet More!", {"No Purchase Now"}},
  };
  // A trade is listed only if the gold covers its price of 50, 100 or 150: 120 gold lists two, 30
  // none and 160 all three. The offer to connect needs an unregistered player and is left out of
  // the support form. The last choice, which buys nothing, is there in each case. Without gold
  // even the support form is headed "Out of Gold."
  for (const Case& c : cases) {
    G.goldCoins = c.gold;
    G.lives = c.lives;
    G.registration = c.registered;
    // The window of the case before is still up, so each opening must replace both its title and
    // its choices.
    openScreen("getMoreLivesAndGold", {c.item, "test", c.support ? "1" : "0"});
    EXPECT_EQ(messageTitle(), c.heading + kNoStore) << c.item << " " << c.gold;
    EXPECT_EQ(messageChoices(), c.choices) << c.item << " " << c.gold;
    EXPECT_EQ(offerWindowLabels(c.item, c.support).size(), c.choices.size() + 1);
  }
}

TEST_F(OfferWindow, NoPurchaseNowOnlyClosesWithoutAPlaceToGoOn) {
  G.goldCoins = 3;
  openScreen("getMoreLivesAndGold", {"Gold", "addToGold"});
  ASSERT_EQ(driver().tap("No Purchase Now"), "");
  advance(10);
  // Nothing is left but the closed window: the 3 gold stay as they were.
  EXPECT_FALSE(screenGroups.G_message);
  EXPECT_EQ(G.goldCoins.number(), 3);
}

TEST_F(OfferWindow, ATradePaysOnceAddsTheLivesAndIsReported) {
  G.goldCoins = 120;
  G.lives = 0;
  G.registration = 1;
  G.DB_id = "42";
  openScreen("getMoreLivesAndGold", {"Lives", "AddToLives"});
  EXPECT_EQ(G.lastDayPlayed.text(), tessaly::todaysDayText());  // the free lives come on a later day
  ASSERT_EQ(driver().tap("11 Lives for 100 Gold"), "");
  // The driver returns an empty string for a tap that landed, so any other answer means the choice
  // could no longer be found.
  EXPECT_NE(driver().tap("11 Lives for 100 Gold"), "");  // the window is gone at the first tap
  // The gold and the lives are counted over time. After the wait 120 less 100 leaves 20 gold, and
  // 0 plus 11 gives 11 lives.
  advance(10000);
  EXPECT_EQ(G.goldCoins.number(), 20);
  EXPECT_EQ(G.lives.number(), 11);
  EXPECT_EQ(onlineState.numberOfLivesReceivedForTradingGold, 11);
  EXPECT_EQ(onlineState.numberOfGoldTradedForLives, 100);
  EXPECT_EQ(tradesReported(), 1);
}

TEST_F(OfferWindow, ATradeNoLongerAffordableGivesNoLives) {
  G.goldCoins = 60;
  G.lives = 0;
  openScreen("getMoreLivesAndGold", {"Lives", "AddToLives"});
  // With 60 gold the window listed the trade for 50. The price must be checked again at the tap:
  // with 40 left, nothing is taken, given or reported, and the "Out of Gold." window comes up
  // instead.
  G.goldCoins = 40;  // spent elsewhere while the window stood
  ASSERT_EQ(driver().tap("5 Lives for 50 Gold"), "");
  advance(1000);
  EXPECT_EQ(G.lives.number(), 0);
  EXPECT_EQ(G.goldCoins.number(), 40);
  EXPECT_EQ(tradesReported(), 0);
  EXPECT_TRUE(messageTitle().starts_with("Out of Gold."));
}

// The last life lost while the coins of a power-up are still flying out: the window lists a trade
// only when the gold left after that payment covers it.
class OfferWindowInAMatch : public MatchTest {
 protected:
  // Leaves the offer window open while the hourglass is still being paid for: 300 ms after the tap
  // only the first of its five coins have left, so G.goldCoins is higher than what will remain.
  // `gold` is the amount before the hourglass.
  void loseTheLastLifeJustAfterAnHourglass(int gold) {
    G.goldCoins = gold;
    G.lives = 1;
    G.registration = 1;
    openMatch();
    tapIcon(kHourglassIcon);  // 5 gold, one coin leaving every 250 ms
    tapAnswer(wrongAnswer());
    advance(300);
    ASSERT_EQ(G.lives.number(), 0);
    ASSERT_TRUE(messageTitle().starts_with("Out of Lives."));
  }
};

TEST_F(OfferWindowInAMatch, ATradeThePaymentWouldRefuseIsNotOffered) {
  // 53 less the hourglass's 5 leaves 48, too little for a trade at 50, although more than 50 still
  // shows when the window opens.
  loseTheLastLifeJustAfterAnHourglass(53);
  EXPECT_GT(G.goldCoins.number(), 50);  // the bar still shows enough
  const auto choices = messageChoices();
  EXPECT_EQ(std::count(choices.begin(), choices.end(), "5 Lives for 50 Gold"), 0);
  EXPECT_EQ(choices.back(), "5 FREE Lives Tomorrow");
  // Five coins at 250 ms each are gone well within this wait, so the full price has been taken.
  advance(2000);
  EXPECT_EQ(G.goldCoins.number(), 48);
}

TEST_F(OfferWindowInAMatch, ATradeThatStaysAffordableIsOfferedAndPaid) {
  // 57 less 5 leaves 52, which covers the trade and ends at 2 gold. The two payments may overlap,
  // and neither may lose or repeat a coin of the other.
  loseTheLastLifeJustAfterAnHourglass(57);
  ASSERT_EQ(tap("5 Lives for 50 Gold"), "");
  advance(10000);
  EXPECT_EQ(G.goldCoins.number(), 2);
  EXPECT_EQ(G.lives.number(), 5);
  EXPECT_TRUE(messageTitle().empty()) << messageTitle();
}

}  // namespace
}  // namespace tessaly::testing
