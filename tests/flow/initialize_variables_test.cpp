#include "flow/initialize_variables.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "economy/economy_state.h"
#include "effects/effects_state.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "match/match_state.h"
#include "online/online_state.h"
#include "program_info.h"
#include "screens/ad_screen.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "support/game_fixture.h"
#include "support/headless.h"
#include "ui/ui_state.h"

namespace {

using tessaly::audioState;
using tessaly::economyState;
using tessaly::effectsState;
using tessaly::G;
using tessaly::layoutUnits;
using tessaly::matchState;
using tessaly::onlineState;
using tessaly::P;
using tessaly::processFlags;
using tessaly::screenGroups;
using tessaly::screensState;
using tessaly::uiState;

// The headless runtime comes up before the reset and the initialization, and goes down only after
// V has been reset again, so no test leaves its settings to the next.
class Settings1080 : public tessaly::testing::HeadlessTest {
 protected:
  Settings1080() : HeadlessTest(1080, 1920) {}
  void SetUp() override {
    HeadlessTest::SetUp();
    tessaly::resetProcess();
    tessaly::initializeVariablesOnce();
  }
  void TearDown() override {
    tessaly::resetProcess();
    HeadlessTest::TearDown();
  }
};

TEST_F(Settings1080, LayoutUnitsAreFractionsOfTheScreen) {
  EXPECT_DOUBLE_EQ(layoutUnits.W005, 5.4);
  EXPECT_DOUBLE_EQ(layoutUnits.W50, 540);
  EXPECT_DOUBLE_EQ(layoutUnits.H90, 1728);
  EXPECT_DOUBLE_EQ(layoutUnits.H001, 1.92);
  EXPECT_DOUBLE_EQ(layoutUnits.MW, 540);
  EXPECT_DOUBLE_EQ(layoutUnits.MH, 960);
  EXPECT_DOUBLE_EQ(layoutUnits.mainFontSize, 96);
  EXPECT_DOUBLE_EQ(uiState.gameTitleFontSize, 0.052 * 1920);
}

// The version the game records and sends is the one the program says it is (--version).
TEST_F(Settings1080, TheGameVersionIsTheProgramsVersionWithTheGamesBuild) {
  EXPECT_EQ(screensState.version, tessaly::program::kVersion);
  EXPECT_EQ(onlineState.gameVersion, screensState.version + screensState.buildVersion);
}

TEST_F(Settings1080, EveryFontAndPieceOfMusicItNamesIsAmongTheResources) {
  const std::filesystem::path resources = TESSALY_TEST_RESOURCES;
  for (const std::string& font : layoutUnits.fonts) {
    EXPECT_TRUE(font.empty() || std::filesystem::is_regular_file(resources / font)) << font;
  }
  std::vector<std::string> music = audioState.gameMusic;
  music.insert(music.end(), {matchState.answeredRightMusic, matchState.timesUpMusic, audioState.progressScreenMusic,
                             screensState.startGameMusic, audioState.moneyMusic, screensState.levelUpMusic,
                             economyState.levelUpArrives, audioState.readBibleMusic});
  for (const std::string& piece : music) {
    EXPECT_TRUE(std::filesystem::is_regular_file(resources / "sounds" / piece)) << piece;
  }
}

TEST_F(Settings1080, TheDesktopCountsAsAnIOSDeviceOutsideTheSimulator) {
  EXPECT_EQ(effectsState.isAndroid, 0);
  EXPECT_EQ(onlineState.isIOS, 1);
}

// A restart (after a game over or a restore) runs the start again in the same process, through
// the registry's "startGame" as the game-over does: what one start builds comes fresh, from the
// saved files, and what lasts the run stays.
class ARestart : public tessaly::testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    tessaly::resetProcess();  // the entry runs before any V exists
  }
  // The start up to its splash (the `starts`-th of the run), then past the hand-over with every
  // alert answered, and past the start-up's ad if it comes.
  void runTheStart(int starts) {
    for (int step = 0; step < 300 && traced("screen", "splashScreen") < starts; ++step) advance(10);
    advance(100);
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().front());
    advance(2100);
    tessaly::removeAd();
    advance(10);
  }
};

TEST_F(ARestart, StartsFromTheSavedFilesAndKeepsWhatLastsTheRun) {
  tessaly::settings().set("serverPrefix", "http://127.0.0.1:9/restart/");
  tessaly::entry();
  runTheStart(1);
  ASSERT_EQ(traced("screen", "adScreen"), 1);
  const double savedScore = G.score.number();
  const tessaly::GroupRef firstBackground = screenGroups.G_movingBackground;
  ASSERT_TRUE(firstBackground);
  // What this start holds only in memory: none of it is saved.
  G.score = savedScore + 500;
  P.add("1:1:1");
  screensState.chosenBook = 42;

  tessaly::openScreen("startGame");
  runTheStart(2);

  ASSERT_EQ(traced("screen", "splashScreen"), 2);
  EXPECT_FALSE(firstBackground) << "the first start's background is gone";
  EXPECT_TRUE(screenGroups.G_movingBackground);
  EXPECT_EQ(screensState.chosenBook, 0);
  EXPECT_DOUBLE_EQ(G.score.number(), savedScore) << "the gamer record comes from its file";
  EXPECT_EQ(P.size(), 0u) << "the progress list comes from its file";
  // What lasts the run: the process flags (the start-up's ad is once a run) and the settings.
  EXPECT_EQ(traced("screen", "adScreen"), 1);
  EXPECT_EQ(onlineState.serverPrefix, "http://127.0.0.1:9/restart/");
}

}  // namespace
