#pragma once
// Store bundles: five consumable bundles of lives and gold, sold through the platform's store
// (Google Play billing or the App Store, rt::Store). The bundle table lives in V (productIDs,
// livesForCost, goldForCost, costForLivesAndGold, productDescriptions; positions 1 … 5). In the
// development simulator a bundle is granted at once, without a store.
#include <optional>
#include <string>
#include <vector>

#include "runtime/services/store.h"

namespace tessaly {

// Whether a bundle can be bought on this device now: the simulator, or a connected store that
// is active and can sell. The offer window shows the bundles only when this holds.
bool storeAvailable();

// Connects to the store the build targets (G.store), with transactionCallback as its listener;
// on iOS the App Store ids replace the Google Play ones. Called at every start; connects once.
void products_init();
// Asks Google Play for the five bundles; the answer goes to productCallback.
void products_load_android();
// The store's own descriptions and local prices replace the defaults of the positions it knows.
void productCallback(const rt::StoreProductList& answer);
// Starts the purchase of bundle `position` (1 … 5), with the please-wait layer over the screen.
void products_purchase(int position);
// Every transaction event of the store.
void transactionCallback(const rt::StoreTransaction& event);
// Lets Google Play sell these ids again; none given: all five.
void products_consume(const std::optional<std::vector<std::string>>& ids = std::nullopt);
// Only logs the id of a failed purchase.
void cancelTransaction(const std::string& id);
// Grants the bundle of this id: lives, gold, buyer, and the report to the server.
void addPurchaseItem(const std::string& id);

}  // namespace tessaly
