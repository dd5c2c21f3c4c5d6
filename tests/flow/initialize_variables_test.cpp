/*
 * Checks the values V holds after initializeVariablesOnce() on a 1080 by 1920 screen: layout
 * units, names, colours and tables. A last test changes some of them, resets the process and
 * initializes again, to show that nothing carries over.
 */
#include "flow/initialize_variables.h"

#include <gtest/gtest.h>

#include "base/variables.h"
#include "flow/process_reset.h"
#include "support/headless.h"

namespace {

using tessaly::V;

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
  // The digits are percentages with a leading zero for fractions: W005 is 0.5% of 1080 = 5.4, H001
  // is 0.1% of 1920 = 1.92.
  EXPECT_DOUBLE_EQ(V.W005, 5.4);
  EXPECT_DOUBLE_EQ(V.W50, 540);
  EXPECT_DOUBLE_EQ(V.H90, 1728);
  EXPECT_DOUBLE_EQ(V.H001, 1.92);
  EXPECT_DOUBLE_EQ(V.MW, 540);
  EXPECT_DOUBLE_EQ(V.MH, 960);
  EXPECT_DOUBLE_EQ(V.mainFontSize, 96);
  EXPECT_DOUBLE_EQ(V.gameTitleFontSize, 0.052 * 1920);
}

TEST_F(Settings1080, NamesColoursAndTables) {
  EXPECT_EQ(V.gameVersion, "2.8133");
  EXPECT_EQ(V.textDivider, std::string(59, '=') + "\n");
  EXPECT_EQ(V.fonts.size(), 7u);
  EXPECT_EQ(V.fonts[4], "fonts/KottaOne-Regular.ttf");
  EXPECT_FLOAT_EQ(V.color2a.b, 0.49f);
  EXPECT_FLOAT_EQ(V.color3a.b, 0.245f);
  EXPECT_FLOAT_EQ(V.color4a.b, 0.126f);
  EXPECT_EQ(V.gameMusic.size(), 5u);
  EXPECT_EQ(V.isAndroid, 0);
  EXPECT_EQ(V.isIOS, 1);  // any device that is not Android, outside the simulator
}

TEST_F(Settings1080, ARestartBringsBackTheInitialValues) {
  V.gameMusicIndex = 4;
  V.transitionInStatus = "inProcess";
  V.currentMusic = "m2331_02.mp3";
  tessaly::resetProcess();
  tessaly::initializeVariablesOnce();
  EXPECT_EQ(V.gameMusicIndex, 1);
  EXPECT_TRUE(V.transitionInStatus.empty());
  EXPECT_TRUE(V.currentMusic.empty());
}

}  // namespace
