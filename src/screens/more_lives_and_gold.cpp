/*
 * Offers lives and gold in a full-screen message window, and resets the record for a new game.
 * buildOffer turns the player's lives, gold, registration and the state of the store into a
 * heading and choices, each with the steps to run when chosen. getMoreLivesAndGold shows that
 * offer, and offerWindowLabels returns its texts without a window. In automatic play, automate
 * picks a choice by itself after a short wait.
 */
#include "screens/more_lives_and_gold.h"

#include <algorithm>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "economy/counters.h"
#include "economy/daily_lives.h"
#include "economy/economy_state.h"
#include "economy/store.h"
#include "online/access_db.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/message_window.h"

namespace tessaly {

namespace {

constexpr const char* kNoStore = "Purchases are not available on this device.";

double gold() { return G.goldCoins.number(); }
bool registered() { return G.registration.number() == 1; }

// What buildOffer decides, for the window and for automate: the window takes the heading and
// choices, automate the other two fields.
struct Offer {
  std::string heading;
  std::vector<MessageChoice> choices;
  bool connectOffered = false;
  std::vector<int> affordableTrades;  // positions in screensState.livesForGold, from 0
};

// Trade `i`: the gold is taken first, so a trade the player can no longer afford gives nothing.
void trade(std::size_t i) {
  const int lives = screensState.livesForGold[i], price = screensState.goldCostForLives[i];
  if (!addToGold(-price)) return;
  // The figures of this trade are recorded before its report is queued. They are overwritten by
  // the next trade, so they describe the latest one.
  onlineState.numberOfLivesReceivedForTradingGold = lives;
  onlineState.numberOfGoldTradedForLives = price;
  addToLives(lives, "trade");
  sendCommandAfter(1, "reportGoldForLivesTrade");
  restartMainMusic();
}

void addPurchaseLivesWithGoldOptionsIfAvailable(Offer& offer) {
  // Stops at the end of the shorter list, so a trade without a price, or a price without lives, is
  // not offered.
  for (std::size_t i = 0; i < screensState.livesForGold.size() && i < screensState.goldCostForLives.size(); ++i) {
    // An exact amount is enough: with 100 to spend and prices of 50, 100 and 200, the first two
    // are offered. The position goes into the step by value, since the step runs after this loop
    // has ended.
    if (spendableGold() < screensState.goldCostForLives[i]) continue;
    offer.affordableTrades.push_back(static_cast<int>(i));
    offer.choices.push_back({std::to_string(screensState.livesForGold[i]) + " Lives for " +
                                 std::to_string(screensState.goldCostForLives[i]) + " Gold",
                             {Step{1, "trade", [i] { trade(i); }}}});
  }
}

void L_getLivesAndGoldForMoney(int index) { products_purchase(index); }

Offer buildOffer(const std::string& item, bool supportForm) {
  Offer offer;
  offer.heading = "Out of " + item + ".\nGet More!";
  if (supportForm && gold() > 0) offer.heading = "Thank you\nfor your Support!";
  const bool lives = item == "Lives";
  if (lives && !supportForm) addPurchaseLivesWithGoldOptionsIfAvailable(offer);
  // Either shortage is enough, whichever item was asked for: an unregistered player with 3 lives
  // and 8 gold gets this choice, one with 3 lives and 10 gold does not. The support form leaves it
  // out.
  if (!supportForm && (G.lives.number() < 1 || gold() < 10) && !registered()) {
    offer.connectOffered = true;
    offer.choices.push_back({"Connect for " + std::to_string(screensState.livesForRegistration) + " Lives & " +
                                 std::to_string(screensState.goldForRegistration) + " Gold!",
                             {Step{1, "connectScreen", [] { openScreen("connectScreen"); }}}});
  }
  if (storeAvailable()) {
    // Entry 0 of the descriptions is skipped and at most five are shown, fewer if the list is
    // shorter. The same index is passed on to the purchase, so label and product must share their
    // numbering.
    for (int index = 1; index <= 5 && index < static_cast<int>(economyState.productDescriptions.size()); ++index) {
      offer.choices.push_back({economyState.productDescriptions[static_cast<std::size_t>(index)],
                               {Step{1, "L_getLivesAndGoldForMoney", [index] { L_getLivesAndGoldForMoney(index); }},
                                Step{1, "restartMainMusic", restartMainMusic}}});
    }
  } else {
    // Without a store the notice joins the heading, and the remaining choices stay usable.
    offer.heading += "\n\n";
    offer.heading += kNoStore;
  }
  if (lives) {
    offer.choices.push_back({std::to_string(economyState.freeLivesTomorrow) + " FREE Lives Tomorrow",
                             {Step{1, "titleScreen", [] { openScreen("titleScreen"); }}}});
  } else {
    // With no gold or no screen to go to, the list stays empty and the choice has no step of its
    // own. The step reads the screen's name when it runs, not when the offer is built.
    std::vector<Step> after;
    if (gold() > 0 && !screensState.goHereAfterSupportUsScreen.empty()) {
      after.push_back(Step{1, "after support", [] { openScreen(screensState.goHereAfterSupportUsScreen); }});
    }
    offer.choices.push_back({"No Purchase Now", after});
  }
  return offer;
}

// In the automatic play mode the window answers itself: a registered player makes the trades
// they can afford, an unregistered one goes to connect.
void automate(const Offer& offer) {
  if (!processFlags.automationMode) return;
  auto& loop = rt::app().loop();
  // Connecting is offered to unregistered players alone, so the two branches cannot compete. An
  // unregistered player who is short of nothing gets no automatic answer.
  if (offer.connectOffered) {
    loop.after(1500, [] {
      removeMessageWindow();
      openScreen("connectScreen");
    });
  } else if (registered() && !offer.affordableTrades.empty()) {
    const std::size_t first = static_cast<std::size_t>(offer.affordableTrades.front());
    loop.after(1500, [first] {
      // If the window has gone within the 1.5 seconds, the trade is dropped. Otherwise the first
      // affordable one in table order is made.
      if (!screenGroups.G_message) return;
      removeMessageWindow();
      trade(first);
    });
  }
}

}  // namespace

// The heading comes first, then the labels in window order. The offer is built but its steps are
// not run, so nothing is traded or bought.
std::vector<std::string> offerWindowLabels(const std::string& item, bool supportForm) {
  const Offer offer = buildOffer(item, supportForm);
  std::vector<std::string> labels{offer.heading};
  for (const auto& choice : offer.choices) labels.push_back(choice.label);
  return labels;
}

void getMoreLivesAndGold(const std::string& item, const std::string& origin, bool supportForm) {
  zprint('$', "getMoreLivesAndGold ", item, " from ", origin, supportForm ? " (support)" : "");
  rt::trace("screen", "getMoreLivesAndGold " + item + " " + origin);
  // Overwritten at each opening, so a target left by the support form does not linger into an
  // ordinary offer.
  economyState.goHereAfterPurchase = supportForm ? screensState.goHereAfterSupportUsScreen : std::string();
  if (G.buyer.number() == 0 && audioState.currentMusic != audioState.moneyMusic) playMusic(audioState.moneyMusic, -1);
  if (item == "Lives") markTodayAsLastDayPlayed();
  Offer offer = buildOffer(item, supportForm);
  MessageParams window;
  window.text = offer.heading;
  window.fullScreen = true;
  window.fontSize = 0.75 * layoutUnits.mainFontSize;
  // The choices are moved out of the offer here; automate, called afterwards, may rely on
  // connectOffered and affordableTrades but not on them.
  window.choices = std::move(offer.choices);
  displayMessage(window);
  automate(offer);
}

// Puts score, level and accuracy back to their starting values and saves before leaving for the
// start. Gold is raised to 50 but not cut: 20 becomes 50, 80 stays 80. Lives are left as they are.
void startGameOver() {
  zprint('T', "startGameOver");
  rt::trace("screen", "startGameOver");
  G.numberOfBlanksAttempted = 0;
  G.numberOfBlanksFilledCorrectly = 0;
  G.accuracy = 0;
  G.score = 0;
  G.level = 1;
  if (gold() < 50) G.goldCoins = 50;
  saveGame();
  goToScreen("startGame", 1000);
}

}  // namespace tessaly
