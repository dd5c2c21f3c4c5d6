#include "economy/store.h"

#include "base/diagnostics.h"
#include "base/variables.h"
#include "state/gamer_record.h"

namespace tessaly {

void products_init() {
  if (processFlags.simulator) return;
  if (G.store == "google" || G.store == "apple") {
    // The store bundles are not built yet; a build for a store connects here.
    zprint('$', "products_init: store connection not built yet for ", G.store.text());
    return;
  }
  zprint('$', "In-app purchases are not available for this platform.");
}

// No build connects to a store yet, so no device can sell; the offers say so to the player.
bool storeCanSell() { return false; }

void products_purchase(int index) { zprint('$', "products_purchase ", index, ": no store on this device"); }

}  // namespace tessaly
