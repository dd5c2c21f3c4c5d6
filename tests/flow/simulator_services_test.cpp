// The development simulator plays the store and Facebook by itself: a whole start, then a
// bundle bought and a Facebook registration, without any platform service.
#include <gtest/gtest.h>

#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "economy/store.h"
#include "flow/startup.h"
#include "identity/facebook.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"

namespace tessaly::testing {
namespace {

class SimulatorServices : public GameTest {};

TEST_F(SimulatorServices, ABundleAndAFacebookRegistrationCompleteWithoutAnyService) {
  processFlags.simulator = true;
  entry();
  advance(100);
  ASSERT_TRUE(processFlags.finallyFinishedInit);
  EXPECT_TRUE(storeAvailable());
  EXPECT_TRUE(facebookAvailable());

  const double lives = G.lives.number(), gold = G.goldCoins.number();
  products_purchase(3);
  EXPECT_EQ(G.lives.number(), lives + 100);
  EXPECT_EQ(G.goldCoins.number(), gold + 250);
  EXPECT_FALSE(screenGroups.G_pleaseWait.get());

  bool connected = false;
  loginToFacebook([&] { connected = true; });
  EXPECT_TRUE(connected);
  EXPECT_EQ(G.registration.number(), 1);
  EXPECT_EQ(G.auth_type.text(), "FB");
  advance(1);
  ASSERT_EQ(app().native().topAlertTitle(), "Facebook Connect Successful!");
  EXPECT_EQ(driver().answer("Okay"), "");
}

}  // namespace
}  // namespace tessaly::testing
