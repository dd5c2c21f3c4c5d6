#pragma once
// Gold, lives, score and level on the top bar, the store and the daily free lives.
// Part of V (flow/variables.h); resetEconomyState sets it back to these defaults at every start.
#include <functional>
#include <string>
#include <vector>

#include "base/display_refs.h"

namespace tessaly {

struct EconomyState {
  // The harp of a gold gain, and the level-up sound.
  double lastTimeWePlayedHarpSound = 0;
  std::string levelUpArrives;

  // What a completed purchase does to the screen showing: set by the match, whose countdown
  // then gives the player more time.
  std::function<void()> onPurchased;

  // Counters: the top bar.
  NodeRef emoji_D, scoreTextObj_D, level_D, levelTextObj_D, heart_D, livesTextObj_D, goldCoin_D, goldTextObj_D;
  double topLineFontSize = 0, topLineFontY = 0;
  double lastIconDisplayTime = -1e9;  // run-time clock of the last forced rebuild
  int goldOnItsWayOut = 0;            // coins of accepted payments not yet taken: a payment counts them as spent
  // Units scheduled or in flight but not landed yet: a stop of the game lands them at once, and a
  // unit that comes after finds nothing left to land.
  int goldOnItsWayIn = 0, livesOnTheirWayIn = 0, livesOnTheirWayOut = 0, levelsOnTheirWayIn = 0;
  double scoreOnItsWayIn = 0;

  // The title screen reached in this run, and the daily free lives.
  bool reachedTitleScreen = false;  // the title screen was built in this run
  int freeLivesTomorrow = 5;

  // Store bundles, by position 1 … 5 (index 0 unused, as the game counts from 1). The price and
  // offer texts are the defaults until the store's own texts replace them (Google Play).
  std::vector<std::string> productIDs{"", "g50l20", "g100l50", "g250l100", "g600l250", "g1000l400"};
  std::vector<std::string> productIDs4iOS{"", "G50L20", "G100L50", "G250L100", "G600L250", "G1000L400"};
  std::vector<int> livesForCost{0, 20, 50, 100, 250, 400};
  std::vector<int> goldForCost{0, 50, 100, 250, 600, 1000};
  std::vector<std::string> costForLivesAndGold{"", "$2.99", "$5.99", "$9.99", "$18.99", "$24.99"};
  std::vector<std::string> productDescriptions{"",
                                               ">20 Lives & 50 Gold  $2.99",
                                               ">50 Lives & 100 Gold  $5.99",
                                               ">100 Lives & 250 Gold  $9.99",
                                               ">250 Lives & 600 Gold  $18.99",
                                               ">400 Lives & 1000 Gold  $24.99"};
  // What the store reported per position: local price text, plain price (App Store), price in
  // millionths and currency code (Google Play), price locale (App Store).
  std::vector<std::string> purchaseCostTable = std::vector<std::string>(6);
  std::vector<double> notLocalizedPrice = std::vector<double>(6);
  std::vector<long long> priceAmountMicros = std::vector<long long>(6);
  std::vector<std::string> priceCurrencyCode = std::vector<std::string>(6), priceLocale = std::vector<std::string>(6);
  std::string currentPurchaseID;    // id of the purchase under way
  std::string goHereAfterPurchase;  // screen to open once a purchase completes; empty: none
};

extern EconomyState economyState;

void resetEconomyState();

}  // namespace tessaly
