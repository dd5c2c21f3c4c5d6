// `--open NAME` takes over from the start-up: the opened screen is the one screen after the
// splash, and nothing of the start-up's own screens or questions comes over it.
#include "flow/open_for_development.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "base/process_flags.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "support/game_fixture.h"

namespace {

using tessaly::G;

struct Player {
  const char* name;
  std::function<void()> saves;  // what the save folder holds before the start
};

void PrintTo(const Player& p, std::ostream* out) { *out << p.name; }

class OpenForDevelopment : public tessaly::testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    tessaly::resetProcess();  // the entry runs before any V exists
  }
  // As the program does: the entry, then the request, before the first start has run.
  void startWithOpen(const std::string& request) {
    tessaly::entry();
    std::string error;
    ASSERT_TRUE(tessaly::openScreenForDevelopment(request, error)) << error;
  }
};

// With the saves of a new and of a returning player.
class OpenOverTheStartUp : public OpenForDevelopment, public ::testing::WithParamInterface<Player> {
 protected:
  void SetUp() override {
    OpenForDevelopment::SetUp();
    GetParam().saves();
  }
};

TEST_P(OpenOverTheStartUp, TheOpenedScreenIsAllThatFollowsTheSplash) {
  startWithOpen("settingsScreen");
  advance(20000);  // well past every step of the start-up
  EXPECT_EQ(traced("screen"), (std::vector<std::string>{"splashScreen", "settingsScreen"}));
  EXPECT_FALSE(app().native().alertShowing()) << app().native().topAlertTitle();
  EXPECT_EQ(driver().findNamed("G_splash"), nullptr);
}

TEST_P(OpenOverTheStartUp, ARestartAfterwardsRunsTheStartUpAsEver) {
  startWithOpen("settingsScreen");
  advance(5000);
  app().trace().clear();
  tessaly::startGame();
  advance(5000);
  const auto screens = traced("screen");
  ASSERT_GE(screens.size(), 2u);
  EXPECT_EQ(screens[0], "splashScreen");
  EXPECT_NE(screens[1], "settingsScreen");
}

TEST_F(OpenForDevelopment, AnUnknownNameIsRefusedWithTheNamesThereAre) {
  std::string error;
  EXPECT_FALSE(tessaly::openScreenForDevelopment("nowhere", error));
  EXPECT_NE(error.find("no screen called \"nowhere\""), std::string::npos) << error;
  EXPECT_NE(error.find(" matchScreen"), std::string::npos) << error;
  EXPECT_FALSE(tessaly::processFlags.openAtHandOver);  // the start-up goes on alone
  EXPECT_TRUE(tessaly::openScreenForDevelopment("match", error));
}

TEST_F(OpenForDevelopment, TheArgumentsGoToTheScreen) {
  startWithOpen("levelUpScreen:5");
  advance(5000);
  EXPECT_EQ(traced("screen"), (std::vector<std::string>{"splashScreen", "levelUpScreen 5"}));
}

INSTANTIATE_TEST_SUITE_P(Saves, OpenOverTheStartUp,
                         ::testing::Values(Player{"new", [] {}},
                                           // Terms accepted and on the server: the title and its
                                           // notification question would follow the start-up.
                                           Player{"returning",
                                                  [] {
                                                    G.agreeToTerms = "yes";
                                                    G.DB_id = "12";
                                                    G.clickedAd = "YES";
                                                    G.triviaEncouragementCounter = 3;
                                                    tessaly::saveGame();
                                                  }}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
