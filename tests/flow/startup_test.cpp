/*
 * Drives the game's start through a fixture whose clock moves only when a test advances it, so the
 * records, saved files, alerts and traced screens can be read at a chosen millisecond. The tests
 * call entry() on a process that has just been reset, and what entry() schedules shows up once the
 * clock has moved. Flags, saved values and scripted services that the start has to notice are put
 * in place before entry(). The trace gathers screens in order, which is how the tests prove that a
 * step ran once or not at all.
 */
#include "flow/startup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "base/base_state.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "runtime/core/files.h"
#include "runtime/platform/device.h"
#include "runtime/services/game_center.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/saved_files.h"
#include "support/game_fixture.h"

namespace {

using tessaly::baseState;
using tessaly::G;
using tessaly::layoutUnits;
using tessaly::processFlags;

class StartUp : public tessaly::testing::GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    // Has to come after the base set-up, or what that leaves in the game's state would still be
    // there when entry() runs.
    tessaly::resetProcess();  // the entry runs before any V exists
  }
  // Compared as a whole list, so an extra, repeated or misplaced screen fails a test too.
  std::vector<std::string> screens() { return traced("screen"); }
};

TEST_F(StartUp, FirstStartCreatesTheFilesAndShowsTheSplashThenTheWelcomeAndTheAd) {
  tessaly::entry();
  EXPECT_TRUE(processFlags.startGameFromHere);
  EXPECT_FALSE(baseState.exists);  // the start itself runs a millisecond later
  EXPECT_FALSE(std::filesystem::exists(documents() / "game.json"));
  ASSERT_EQ(display().stage().numChildren(), 1u);  // only the start-up background
  advance(1);
  EXPECT_TRUE(baseState.exists);
  EXPECT_EQ(G.platform.text(), "linux");
  for (const char* file : {"game.json", "progress.json", "counters.json"}) {
    EXPECT_TRUE(std::filesystem::exists(documents() / file)) << file;
  }
  // npos means that nothing but brackets, spaces and newlines was found: an empty list passes
  // however it is laid out, one saved entry fails.
  EXPECT_EQ(rt::readWholeFile(documents() / "progress.json").value().find_first_not_of("[] \n"), std::string::npos);
  EXPECT_NE(driver().find("Zorvani"), nullptr);
  EXPECT_EQ(driver().find("TM") != nullptr, true);
  EXPECT_FALSE(driver().dumpJson().dump().find("startupBackground") != std::string::npos);

  advance(2);  // the desktop's Game Center answers at once: nobody signed in
  EXPECT_EQ(G.iOSplayerID.text(), "none");
  EXPECT_TRUE(processFlags.finallyFinishedInit);
  EXPECT_EQ(app().native().topAlertTitle(), "Welcome to Tessaly!");
  EXPECT_EQ(G.triviaEncouragementCounter.number(), 1);
  EXPECT_EQ(screens(), (std::vector<std::string>{"splashScreen"}));
  advance(2001);
  EXPECT_EQ(screens(), (std::vector<std::string>{"splashScreen", "adScreen"}));
}

TEST_F(StartUp, ARestartReadsTheFilesBackAndNeverShowsTheAdAgain) {
  tessaly::entry();
  advance(3000);
  // The welcome has to be closed here, or the check for no alert after the second start would see
  // this one.
  ASSERT_EQ(driver().answer("OK"), "");
  G.score = 120;
  tessaly::P.add("43:3:16");
  ASSERT_TRUE(tessaly::saveGame());
  ASSERT_TRUE(tessaly::saveProgress());
  app().trace().clear();
  tessaly::startGame();
  advance(3000);
  EXPECT_EQ(G.score.number(), 120);
  EXPECT_TRUE(tessaly::P.contains("43:3:16"));
  EXPECT_FALSE(app().native().alertShowing());
  EXPECT_EQ(screens(), (std::vector<std::string>{"splashScreen", "continueAtStartUp", "gameIntro"}));
  // Still 1 from the first start: a start that shows no welcome does not count one.
  EXPECT_EQ(G.triviaEncouragementCounter.number(), 1);
}

TEST_F(StartUp, TheWelcomeAlertShowsOnTheFirstThreeStartsOnly) {
  // Saved to the file before entry(), so the start reads back a player who has already had three
  // welcomes.
  G.triviaEncouragementCounter = 3;
  tessaly::saveGame();
  tessaly::entry();
  advance(3000);
  EXPECT_FALSE(app().native().alertShowing());
  EXPECT_EQ(screens(), (std::vector<std::string>{"splashScreen", "adScreen"}));
}

TEST_F(StartUp, MainFontShrinksOnlyOnScreensTallerThanSixteenByNineOrWithANotch) {
  tessaly::entry();
  advance(5);
  EXPECT_DOUBLE_EQ(layoutUnits.mainFontSize, 0.05 * 960);  // 540 × 960 is exactly 16:9
  G.phoneHasNotch = "YES";
  // Works the font size out again. The screen is still 540 × 960, so the notch alone brings in the
  // factor: 48 becomes 40.32.
  tessaly::system_initialize();
  EXPECT_DOUBLE_EQ(layoutUnits.mainFontSize, 0.05 * 960 * 0.84);
}

TEST_F(StartUp, ResumeRestartsGameCenterOnlyAfterFiveMinutesAndRepeatsAreIgnored) {
  auto fake = std::make_unique<rt::FakeGameCenter>();
  // The reference is taken before the move, as the app owns the fake from then on.
  rt::FakeGameCenter& gameCenter = *fake;
  app().setGameCenter(std::move(fake));
  tessaly::entry();
  advance(1);
  EXPECT_EQ(gameCenter.signIns, 1);
  advance(12000);  // no answer: the start goes on at the limit, once
  EXPECT_TRUE(processFlags.finallyFinishedInit);
  ASSERT_TRUE(gameCenter.answer({true, "G:1234", "Ruth"}));  // a late answer still counts
  EXPECT_EQ(G.iOSplayerID.text(), "G:1234");
  advance(2001);  // the start went on once: one screen after the splash
  EXPECT_EQ(screens(), (std::vector<std::string>{"splashScreen", "adScreen"}));

  auto& device = app().device();
  device.post(rt::SystemEventType::Suspend);
  device.post(rt::SystemEventType::Resume);
  EXPECT_EQ(gameCenter.signIns, 1);  // within five minutes
  EXPECT_TRUE(device.keepAwake());
  // Five minutes are 300000 ms, so the time has passed at the next Resume; what holds that one
  // back is that no Suspend came between.
  advance(300000);
  device.post(rt::SystemEventType::Resume);  // the same type again: ignored
  EXPECT_EQ(gameCenter.signIns, 1);
  device.post(rt::SystemEventType::Suspend);
  EXPECT_FALSE(device.keepAwake());
  // The Suspend just before is 0 ms old, so the five minutes are not counted from the latest
  // Suspend.
  device.post(rt::SystemEventType::Resume);
  EXPECT_EQ(gameCenter.signIns, 2);
}

TEST_F(StartUp, SimulatorSkipsGameCenterAndNamesItself) {
  processFlags.simulator = true;
  auto fake = std::make_unique<rt::FakeGameCenter>();
  rt::FakeGameCenter& gameCenter = *fake;
  app().setGameCenter(std::move(fake));
  tessaly::entry();
  advance(3);
  EXPECT_EQ(gameCenter.signIns, 0);
  EXPECT_EQ(G.platform.text(), "MacOS X");
  EXPECT_EQ(G.environment.text(), "simulator");
  EXPECT_EQ(G.androidApiLeveloriOSmodel.text(), "simulator");
  EXPECT_TRUE(processFlags.finallyFinishedInit);
}

TEST_F(StartUp, TestCodeHookReplacesTheStartUpScreens) {
  int ran = 0;
  processFlags.testCode = [&] { ++ran; };
  tessaly::entry();
  advance(505);
  EXPECT_EQ(ran, 1);
  // Goes well past the 2 s after which the ad screen would have followed the splash.
  advance(3000);
  EXPECT_FALSE(app().native().alertShowing());
  EXPECT_EQ(screens(), (std::vector<std::string>{"splashScreen"}));
}

}  // namespace
