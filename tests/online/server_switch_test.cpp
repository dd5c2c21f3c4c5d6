// One machine playing against two real servers in turn, as scripts/play's server on this machine
// and the real one: each keeps its own secret, so going back to either finds the game it holds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "online/game_on_a_server.h"

namespace tessaly::testing {
namespace {

class SwitchingServers : public GameOnAServer {
 protected:
  void SetUp() override {
    GameOnAServer::SetUp();
    ASSERT_TRUE(first_.started()) << first_.problem();
    ASSERT_TRUE(second_.started()) << second_.problem();
  }

  // A start against the server on `port` with the documents emptied (a reinstall, or a second
  // copy of the game): it finds the row this device has there, up to the restore question.
  void returnTo(const RunningServer& server, const std::string& id) {
    port_ = server.port();
    wipeAndStartAgain();
    ASSERT_TRUE(runUntil([&] { return app().native().alertShowing() && app().native().topAlertTitle() == "New Game"; }))
        << ::testing::PrintToString(commands()) << server.log();
    EXPECT_EQ(G.offeredDB_id.text(), id) << "the row found waits on offer until the player answers";
    EXPECT_EQ(row(id)["deviceID"], "switching-device") << "the device's own secret opens its row";
  }

  RunningServer first_, second_;
};

TEST_F(SwitchingServers, GoingBackAndForthLocksTheDeviceOutOfNeither) {
  useServer(first_.port(), "switching-device");
  const std::string onFirst = firstStart();
  const auto firstSecret = heldDeviceSecret();
  ASSERT_TRUE(firstSecret);

  port_ = second_.port();
  wipeAndStartAgain();
  ASSERT_TRUE(runUntil([&] { return sent("updateMainGameVariables") && !row(G.DB_id.text()).empty(); }))
      << ::testing::PrintToString(commands()) << second_.log();
  const std::string onSecond = G.DB_id.text();
  const auto secondSecret = heldDeviceSecret();
  ASSERT_TRUE(secondSecret);
  EXPECT_NE(secondSecret, firstSecret) << "the second server hands out its own";

  for (int round = 0; round < 2; ++round) {
    returnTo(first_, onFirst);
    EXPECT_EQ(heldDeviceSecret(), firstSecret);
    returnTo(second_, onSecond);
    EXPECT_EQ(heldDeviceSecret(), secondSecret);
  }
  EXPECT_TRUE(
      std::filesystem::exists(configFolder() / ("device-secret-http-127.0.0.1-" + std::to_string(first_.port()))));
}

}  // namespace
}  // namespace tessaly::testing
