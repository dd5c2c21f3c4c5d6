/*
 * Puts scripted services into a runtime for tests; the game's own initialisation runs only once
 * the fake is in place.
 */
#include "support/available_services.h"

#include <memory>

#include "economy/store.h"
#include "identity/facebook.h"
#include "state/gamer_record.h"

namespace tessaly::testing {

rt::FakeStore& useSellingStore(rt::Runtime& app) {
  auto fake = std::make_unique<rt::FakeStore>("google");
  // Taken before the move: the runtime owns the fake, and the reference lasts only as long as it
  // keeps it.
  rt::FakeStore& store = *fake;
  app.setStore(std::move(fake));
  G.store = "google";
  G.platform = "android";  // the bundles keep the ids they have on Google Play
  products_init();
  return store;
}

rt::FakeFacebook& useFacebook(rt::Runtime& app) {
  auto fake = std::make_unique<rt::FakeFacebook>();
  rt::FakeFacebook& facebook = *fake;
  app.setFacebook(std::move(fake));
  initFacebook();
  return facebook;
}

}  // namespace tessaly::testing
