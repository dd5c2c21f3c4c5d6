// The counters: score in steps, gold as payment and as flying coins, lives with their hearts, the
// level, and the top bar.
#include "economy/counters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/settings.h"
#include "economy/economy_state.h"
#include "economy/top_bar.h"
#include "flow/flow_state.h"
#include "flow/startup.h"
#include "runtime/display/display.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"
#include "ui/ui_state.h"

namespace {

using tessaly::audioState;
using tessaly::economyState;
using tessaly::flowState;
using tessaly::G;
using tessaly::layoutUnits;
using tessaly::screenGroups;
using tessaly::uiState;

class Counters : public tessaly::testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    tessaly::setUnsetGamerVariables();
  }
  void TearDown() override {
    tessaly::settings().set("testDeviceID", "");
    GameTest::TearDown();
  }
  int updates() { return traced("accessDB", "updateMainGameVariables"); }
  int offers(const std::string& kind) { return traced("screen", "getMoreLivesAndGold " + kind); }
  int flying(const std::string& image) {
    int n = 0;
    for (const auto& node : display().stage().children()) n += node->name == "flying " + image;
    return n;
  }
  bool showsBigNumber() {
    for (const auto& item : driver().dumpJson()) {
      if (item.value("name", "") == "bigLivesNumber" && item.value("text", "") == "0") return true;
    }
    return false;
  }
};

TEST_F(Counters, GoldIsRefusedOnlyWhenTheAccountWouldGoBelowNothing) {
  struct Case {
    int gold, amount;
    bool accepted;
    int after;
  } cases[] = {{10, -10, true, 0}, {9, -10, false, 9}, {0, 0, true, 0}, {0, 5, true, 5}, {3, -1, true, 2}};
  for (const Case& c : cases) {
    G.goldCoins = c.gold;
    const int before = offers("Gold addToGold");
    EXPECT_EQ(tessaly::addToGold(c.amount), c.accepted) << c.gold << " " << c.amount;
    EXPECT_EQ(G.goldCoins.number(), c.after) << c.gold << " " << c.amount;
    EXPECT_EQ(offers("Gold addToGold") - before, c.accepted ? 0 : 1) << c.gold << " " << c.amount;
  }
}

TEST_F(Counters, WithoutTheBarChangesLandAtOnceAndSendNothing) {
  tessaly::addToGold(5);
  tessaly::addToLives(3);
  EXPECT_EQ(G.goldCoins.number(), 55);
  EXPECT_EQ(G.lives.number(), 10);
  advance(10000);
  EXPECT_EQ(updates(), 0);
}

// Forty units run 5000 ÷ 40 = 125 ms apart, so the whole run takes 5 s; the server hears of it
// once, (40 + 2) × 125 = 5250 ms after the call.
struct UnitRun {
  const char* what;
  double flight;  // ms from a unit's start to its landing
};

class FortyUnits : public Counters, public ::testing::WithParamInterface<UnitRun> {
 protected:
  double counter() const { return std::string(GetParam().what) == "gold" ? G.goldCoins.number() : G.lives.number(); }
};

INSTANTIATE_TEST_SUITE_P(Icons, FortyUnits, ::testing::Values(UnitRun{"gold", 400}, UnitRun{"lives", 1500}));

TEST_P(FortyUnits, LandOneEvery125MillisecondsAndReportOnceAfterTheLast) {
  tessaly::displayIcons();
  const bool gold = std::string(GetParam().what) == "gold";
  const double start = counter();
  if (gold) {
    EXPECT_TRUE(tessaly::addToGold(40));
  } else {
    tessaly::addToLives(40);
  }
  EXPECT_EQ(counter(), start);  // nothing has landed yet
  const double flight = GetParam().flight;
  advance(125 + flight - 1);
  EXPECT_EQ(counter(), start);
  advance(1);
  EXPECT_EQ(counter(), start + 1);
  advance(125);
  EXPECT_EQ(counter(), start + 2);
  EXPECT_GT(flying(gold ? "images/coin.png" : "images/heart.png"), 0);
  advance(5250 - loop().now() - 1);
  EXPECT_EQ(updates(), 0);
  advance(1);
  EXPECT_EQ(updates(), 1);
  advance(5000 + flight - loop().now());
  EXPECT_EQ(counter(), start + 40);
  EXPECT_EQ(G.goldCoins.number() + G.lives.number(), 50 + 7 + 40);  // every unit reached the record
}

// Gold, lives, levels and score still on their way land at once when the game is stopped or sent
// to the background, and saved; the units that come after find nothing left. At whatever moment
// the stop comes, the record ends where the whole run would have taken it.
TEST_F(Counters, AStopLandsWhatIsStillOnItsWayExactlyOnce) {
  struct Stop {
    double afterMs;  // < 0: no stop
    rt::SystemEventType event;
  };
  for (const Stop& stop : {Stop{0, rt::SystemEventType::Exit}, Stop{300, rt::SystemEventType::Exit},
                           Stop{2000, rt::SystemEventType::Suspend}, Stop{-1, rt::SystemEventType::Exit}}) {
    tessaly::displayIcons();
    G.goldCoins = 10;
    G.lives = 3;
    G.level = 1;
    G.score = 40;
    flowState.lastEventType.clear();
    EXPECT_TRUE(tessaly::addToGold(20));
    EXPECT_TRUE(tessaly::addToGold(-5));
    tessaly::addToLives(2);
    tessaly::addToLives(-1);
    tessaly::addToLevel(2);
    tessaly::addToScore(12);  // passes 50 exactly: one more gold
    if (stop.afterMs >= 0) {
      advance(stop.afterMs);
      tessaly::onSystemEvent(rt::SystemEvent{stop.event});
      nlohmann::json saved;
      std::ifstream(documents() / "game.json") >> saved;
      EXPECT_EQ(saved.value("goldCoins", 0.0), 26) << stop.afterMs;
      EXPECT_EQ(saved.value("lives", 0.0), 4) << stop.afterMs;
      EXPECT_EQ(saved.value("level", 0.0), 3) << stop.afterMs;
      EXPECT_EQ(saved.value("score", 0.0), 52) << stop.afterMs;
    }
    advance(10000);
    EXPECT_EQ(static_cast<const rt::Text&>(*economyState.goldTextObj_D.get()).text(), "26") << stop.afterMs;
    EXPECT_EQ(G.goldCoins.number(), 26) << stop.afterMs;
    EXPECT_EQ(G.lives.number(), 4) << stop.afterMs;
    EXPECT_EQ(G.level.number(), 3) << stop.afterMs;
    EXPECT_EQ(G.score.number(), 52) << stop.afterMs;
  }
}

TEST_F(Counters, NothingToAddStillReportsAfterTwoIntervals) {
  tessaly::displayIcons();
  EXPECT_TRUE(tessaly::addToGold(0));
  advance(499);
  EXPECT_EQ(updates(), 0);
  advance(1);
  EXPECT_EQ(updates(), 1);
  EXPECT_EQ(G.goldCoins.number(), 50);
}

TEST_F(Counters, AUnitWhoseIconHasGoneLandsAtOnce) {
  tessaly::displayIcons();
  tessaly::addToGold(-3);
  advance(250);  // the first coin has left
  EXPECT_EQ(G.goldCoins.number(), 49);
  screenGroups.G_icons.remove();
  advance(1000);
  EXPECT_EQ(G.goldCoins.number(), 47);
}

TEST_F(Counters, TheScoreRisesInStepsAndEarnsGoldOnlyOnAnExactFifty) {
  struct Case {
    double from, after;
    int gold;
  } cases[] = {{45, 50, 1}, {45.15, 50.15, 0}, {40, 45, 0}};
  for (const Case& c : cases) {
    G.score = c.from;
    G.goldCoins = 50;
    tessaly::addToScore(5);
    EXPECT_DOUBLE_EQ(G.score.number(), c.from + 1);  // the first step at once
    advance(79);
    EXPECT_DOUBLE_EQ(G.score.number(), c.from + 4);
    advance(1);
    EXPECT_DOUBLE_EQ(G.score.number(), c.after);
    advance(1000);  // the bar is up now, so the gold flies in
    EXPECT_EQ(G.goldCoins.number(), 50 + c.gold) << c.from;
  }
}

TEST_F(Counters, AFractionIsAddedWholeInOneTick) {
  G.score = 10;
  tessaly::addToScore(0.15);
  EXPECT_DOUBLE_EQ(G.score.number(), 10.15);
  advance(100);
  EXPECT_DOUBLE_EQ(G.score.number(), 10.15);
}

TEST_F(Counters, TheLastLifeOpensTheOfferAndShowsTheLargeNumber) {
  tessaly::displayIcons();
  G.lives = 1;
  tessaly::addToLives(-1);
  advance(250);
  EXPECT_EQ(G.lives.number(), 0);
  EXPECT_EQ(offers("Lives AddToLives"), 1);
  EXPECT_TRUE(showsBigNumber());
  // At none left nothing more is taken, but the player sees it again.
  tessaly::addToLives(-1);
  advance(250);
  EXPECT_EQ(G.lives.number(), 0);
  EXPECT_EQ(offers("Lives AddToLives"), 2);
  advance(2000);
  EXPECT_FALSE(showsBigNumber());
}

TEST_F(Counters, TheTestDeviceKeepsItsLastLife) {
  tessaly::settings().set("testDeviceID", G.deviceID.text());
  tessaly::displayIcons();
  G.lives = 1;
  tessaly::addToLives(-1);
  advance(1000);
  EXPECT_EQ(G.lives.number(), 1);
  EXPECT_EQ(offers("Lives AddToLives"), 0);
}

TEST_F(Counters, LevelsFlyInOneEveryTenthOfASecond) {
  tessaly::displayIcons();
  tessaly::addToLevel(2);
  advance(1599);
  EXPECT_EQ(G.level.number(), 1);
  advance(1);
  EXPECT_EQ(G.level.number(), 2);
  advance(100);
  EXPECT_EQ(G.level.number(), 3);
  EXPECT_EQ(audioState.currentMusic, economyState.levelUpArrives);
}

TEST_F(Counters, TheBarShrinksAsItsNumbersGrow) {
  tessaly::displayIcons();
  const rt::Node* score = economyState.scoreTextObj_D.get();
  EXPECT_EQ(economyState.topLineFontSize, std::floor(1.5 * layoutUnits.W / 23));
  G.score = 123456789.15;
  G.goldCoins = 99999;
  tessaly::displayIcons();
  EXPECT_EQ(economyState.scoreTextObj_D.get(), score);  // refreshed in place
  // 12 characters of score, 1 of level, 1 of lives, 5 of gold, and 12.
  EXPECT_EQ(economyState.topLineFontSize, std::floor(1.5 * layoutUnits.W / 31));
  EXPECT_NE(driver().find("123456789"), nullptr);
  EXPECT_DOUBLE_EQ(uiState.bottomOfIcons, economyState.topLineFontSize + layoutUnits.H005);
}

}  // namespace
