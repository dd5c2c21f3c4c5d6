/*
 * Sells the bundles and turns the store's events into lives and gold. products_init connects and
 * registers transactionCallback; the store's "initialized" event then starts the product query,
 * whose answer overwrites the default price texts. A sale begins in products_purchase and, with a
 * real store, ends in transactionCallback, where byState sorts the event and a bundle not granted
 * before reaches addPurchaseItem. Id, price and contents of a bundle are joined only by their
 * shared position in the economyState tables, so those tables must keep one order.
 */
#include "economy/store.h"

#include <algorithm>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layers.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "economy/counters.h"
#include "economy/economy_state.h"
#include "economy/granted_purchases.h"
#include "online/access_db.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

constexpr int kBundles = 5;

rt::Store& store() { return rt::app().store(); }
bool googlePlay() { return G.store == "google"; }
bool appStore() { return G.store == "apple"; }

// The bundle position of an id, or 0.
int positionOf(const std::string& id) {
  // Index 0 is never compared, so 0 is free to mean that the id is unknown; "g250l100" gives 3.
  for (int p = 1; p <= kBundles; ++p) {
    if (economyState.productIDs[static_cast<std::size_t>(p)] == id) return p;
  }
  return 0;
}

std::vector<std::string> allProductIDs() {
  return {economyState.productIDs.begin() + 1, economyState.productIDs.begin() + 1 + kBundles};
}

std::string replaceAll(std::string text, char from, char to) {
  std::replace(text.begin(), text.end(), from, to);
  return text;
}

// A store may tell of one transaction more than once; its bundle is granted the first time only.
bool grantedBefore(const rt::StoreTransaction& event) {
  // An event without an identifier cannot be looked up and counts as not granted.
  if (event.identifier.empty() || !purchaseAlreadyGranted(event.identifier)) return false;
  zprint('$', "transaction ", event.identifier, " was granted already; not again");
  return true;
}

void grant(const rt::StoreTransaction& event) {
  addPurchaseItem(event.productIdentifier);
  if (!event.identifier.empty()) recordGrantedPurchase(event.identifier);
}

void purchased(const rt::StoreTransaction& event) {
  // Consuming comes before the check for an earlier grant, so a purchase reported again is also
  // released for the next sale.
  if (googlePlay()) products_consume(std::vector<std::string>{event.productIdentifier});
  if (grantedBefore(event)) return;
  if (economyState.onPurchased) economyState.onPurchased();
  playSound(audioState.s_cashregister);
  grant(event);
}

// Handles a state without an error; true when the purchase has failed.
bool byState(const rt::StoreTransaction& event) {
  const std::string& state = event.state;
  if (state == "purchased") {
    purchased(event);
  } else if (state == "restored") {
    if (event.identifier.empty())
      zprint('$', "NO TRANSACTION FOUND TO RESTORE");
    else if (!grantedBefore(event))
      grant(event);
  } else if (state == "cancelled") {
    return true;
  } else if (state == "failed") {
    // Unlike the same error type arriving with isError set, this one consumes the bundles and
    // still counts as failed.
    if (googlePlay() && event.errorType == 7) products_consume();
    return true;
  } else if (state == "initialized") {
    go2(Step{1, "products_load_android", products_load_android});
  } else if (state == "pending" || state == "finished" || state == "refunded" || state == "consumed") {
    zprint('$', "transaction state ", state, " for ", event.productIdentifier);
  } else {
    zprint('$', "unprocessed transaction state: ", state);
  }
  return false;
}

}  // namespace

bool storeAvailable() {
  if (processFlags.simulator) return true;
  return processFlags.storeConnected && store().isActive() && store().canMakePurchases();
}

void products_init() {
  if (processFlags.simulator) return;
  // The ids are swapped before the return for a connected store, because resetEconomyState puts
  // the Google Play ids back at every start.
  if (!(G.platform == "android")) economyState.productIDs = economyState.productIDs4iOS;
  if (!googlePlay() && !appStore()) {
    zprint('$', "In-app purchases are not available for this platform.");
    return;
  }
  if (processFlags.storeConnected) return;
  if (store().kind() != G.store.text()) {
    zprint('$', "this build's store is ", store().kind(), ", not ", G.store.text());
    return;
  }
  // Set before init, so the flag already stands if the store calls back at once; it says that
  // connecting was begun, and storeAvailable asks the store itself whether it is active.
  processFlags.storeConnected = true;
  store().init(transactionCallback);
}

void products_load_android() {
  if (!store().isActive() || !store().canLoadProducts()) {
    zprint('$', "the store cannot load products now");
    return;
  }
  store().loadProducts(allProductIDs(), productCallback);
}

void productCallback(const rt::StoreProductList& answer) {
  for (const rt::StoreProduct& product : answer.products) {
    zprint('$', "product ", product.productIdentifier, ": ", product.description, " ", product.localizedPrice);
    const int p = positionOf(product.productIdentifier);
    if (p == 0) continue;
    const auto i = static_cast<std::size_t>(p);
    economyState.costForLivesAndGold[i] = product.localizedPrice;
    economyState.productDescriptions[i] = product.description + "  " + product.localizedPrice;
    economyState.purchaseCostTable[i] = product.localizedPrice;
    if (googlePlay()) {
      economyState.priceAmountMicros[i] = product.priceAmountMicros;
      economyState.priceCurrencyCode[i] = product.priceCurrencyCode;
    } else {
      economyState.notLocalizedPrice[i] = product.price;
      // "en_US@currency=USD" is kept as "en_US-currency:USD".
      economyState.priceLocale[i] = replaceAll(replaceAll(product.priceLocale, '@', '-'), '=', ':');
    }
  }
  for (const std::string& id : answer.invalidProducts) zprint('$', "invalid product id: ", id);
}

void products_purchase(int position) {
  const std::string id = position >= 1 && position <= kBundles
                             ? economyState.productIDs[static_cast<std::size_t>(position)]
                             : std::string();
  if (id.empty()) {
    zprint('$', "Product id error!");
    return;
  }
  if (processFlags.simulator) {
    addPurchaseItem(id);
    return;
  }
  if (!storeAvailable()) {
    zprint('$', "the store cannot sell now; nothing bought");
    return;
  }
  // Kept for a failure event that names no product, and set, like the overlay, before the store
  // can answer.
  economyState.currentPurchaseID = id;
  showPleaseWait("Please wait...");
  store().purchase(id);
}

void transactionCallback(const rt::StoreTransaction& event) {
  zprint('$', "transaction: ", event.state, " ", event.productIdentifier, " ", event.identifier,
         event.isError ? " error " + std::to_string(event.errorType) + " " + event.errorString : std::string());
  bool failed = false;
  if (event.isError) {
    // Google Play's error type 7 is answered by releasing all five bundles and is not treated as a
    // failure, so the offer screen does not open for it.
    if (googlePlay() && event.errorType == 7)
      products_consume();
    else
      failed = true;
  } else {
    // byState comes before finishTransaction, so the grant is made and its id recorded while the
    // App Store still holds the transaction; if the game stops in between, the store sends it
    // again.
    failed = byState(event);
  }
  // The App Store sends a transaction again until it is finished, failed ones included.
  if (appStore() && !event.identifier.empty()) store().finishTransaction(event);
  if (failed)
    cancelTransaction(event.productIdentifier.empty() ? economyState.currentPurchaseID : event.productIdentifier);
  // The overlay comes down with every event, so that no event can leave the screen blocked.
  L_nowRemoveG_pleaseWait();
  screenGroups.G_message.remove();
  economyState.goHereAfterPurchase.clear();
  // A failed purchase that leaves the player without a life opens the offer screen, after the
  // overlay and the message are gone.
  if (failed && G.lives.number() < 1) goToScreen("getMoreLivesAndGold", 1, {"Lives", "transactionCallback"});
}

void products_consume(const std::optional<std::vector<std::string>>& ids) {
  store().consumePurchase(ids ? *ids : allProductIDs());
}

void cancelTransaction(const std::string& id) { zprint('$', "purchase did not complete: ", id); }

void addPurchaseItem(const std::string& id) {
  const int p = positionOf(id);
  if (p == 0) {
    zprint('$', "not a bundle of this game: ", id);
    return;
  }
  const auto i = static_cast<std::size_t>(p);
  G.buyer = 1;
  saveGame();
  // For "g100l50" at position 2 this is 50 lives and 100 gold, reported below as "50:100".
  const int lives = economyState.livesForCost[i], gold = economyState.goldForCost[i];
  addToLives(lives, "addPurchaseItem");
  addToGold(gold);
  onlineState.price = economyState.costForLivesAndGold[i];
  onlineState.itemPurchased = "Lives:Gold";
  onlineState.howManyPurchased = std::to_string(lives) + ":" + std::to_string(gold);
  sendCommandAfter(1, "reportPurchase");
  // A store may report a sale before the title screen has been built; the music is then left
  // alone.
  if (G.lives.number() > 0 && economyState.reachedTitleScreen) restartMainMusic();
  if (!economyState.goHereAfterPurchase.empty()) {
    goToScreen(economyState.goHereAfterPurchase, 1);
    // In the simulator no transactionCallback follows to clear the field, so this later step does
    // it; otherwise the next purchase could open the same screen.
    go2(Step{50, "clear goHereAfterPurchase", [] { economyState.goHereAfterPurchase.clear(); }});
  }
}

}  // namespace tessaly
