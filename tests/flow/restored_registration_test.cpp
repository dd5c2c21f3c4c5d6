// A registered player whose game comes back from the server is registered again, whichever way
// they registered: the title screen does not offer to connect (and reward) them a second time.
// Played against a real tessaly-server.
#include <gtest/gtest.h>

#include <string>

#include "base/process_flags.h"
#include "online/access_db.h"
#include "online/game_on_a_server.h"
#include "runtime/native/native.h"
#include "server/running_server.h"

namespace tessaly::testing {
namespace {

class RestoredRegistration : public GameOnAServer, public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    GameOnAServer::SetUp();
    ASSERT_TRUE(server_.started()) << server_.problem();
    useServer(server_.port(), std::string("registered-") + GetParam());
  }

  // The record as the registration leaves it: names, e-mail and the way the player registered.
  void registerThisWay(const std::string& way) {
    G.registration = 1;
    G.auth_type = way;
    G.firstName = "Ruth";
    G.lastName = "Moabite";
    G.nickName = "Gleaner";
    G.email = "ruth@bethlehem.example";
    if (way == "FB") G.facebook_ID = "10150000000000001";
    saveGame();
    sendCommandAfter(1, "sendRegistrationInfo");
    sendCommandAfter(300, "updateMainGameVariables");
  }

  bool titleScreenShown() const {
    for (const auto& screen : traced("screen")) {
      if (screen.rfind("titleScreen", 0) == 0) return true;
    }
    return false;
  }

  RunningServer server_;
};

TEST_P(RestoredRegistration, TheRestoredPlayerIsRegisteredAndNotOfferedToConnectAgain) {
  const std::string way = GetParam();
  const std::string id = firstStart();
  registerThisWay(way);
  ASSERT_TRUE(runUntil([&] { return row(id)["auth_type"] == way && sent("updateMainGameVariables"); }));
  runUntil([] { return false; }, 1);

  wipeAndStartAgain();
  ASSERT_TRUE(runUntil([&] { return app().native().alertShowing() && app().native().topAlertTitle() == "New Game"; }))
      << ::testing::PrintToString(commands());
  ASSERT_EQ(driver().answer("Restore My Game"), "");
  ASSERT_TRUE(runUntil([] { return processFlags.justRestoredGame; }));
  EXPECT_EQ(G.registration.number(), 1);
  EXPECT_EQ(G.auth_type.text(), way);
  EXPECT_EQ(G.nickName.text(), "Gleaner");

  app().trace().clear();
  ASSERT_TRUE(runUntil([&] { return titleScreenShown(); })) << ::testing::PrintToString(traced("screen"));
  advance(100);
  EXPECT_NE(find("Play!"), nullptr);
  EXPECT_EQ(find("name:connectLine"), nullptr) << "a registered player is not asked to connect";
}

// "Email" is the e-mail screen's, "email" Sign in with Apple's, "FB" Facebook's.
INSTANTIATE_TEST_SUITE_P(EveryWay, RestoredRegistration, ::testing::Values("Email", "email", "FB"));

}  // namespace
}  // namespace tessaly::testing
