// The player's settings: reached from the tutorial with the mouse alone and from the title
// screen's A key, each choice switching its own setting and keeping it on the device, "Done"
// going back to the screen below, and the keyboard going from the first setting to "Done".
#include "screens/settings_screen.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "audio/read_aloud.h"
#include "base/screen_groups.h"
#include "runtime/display/display.h"
#include "screens/screen_fixture.h"
#include "state/gamer_record.h"
#include "ui/keyboard_play.h"

namespace tessaly::testing {
namespace {

// Adds a look at the save on disk, so that a test can tell a setting that was written to the
// device from one that has only changed in G.
class SettingsScreen : public ScreenTest {
 protected:
  // Reads the whole of game.json afresh on each call. If the file cannot be opened nothing is
  // copied and the result is empty, so the caller's search fails instead of this helper.
  std::string savedGame() const {
    std::ifstream in(documents() / "game.json");
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
};

TEST_F(SettingsScreen, TheTutorialOpensThemByMouseAndDoneComesBackToIt) {
  open("titleScreen");
  ASSERT_EQ(tapNamed("helpIcon"), "");
  advance(600);
  ASSERT_TRUE(screenGroups.G_tutorial);
  ASSERT_EQ(tapNamed("settingsButton"), "");
  advance(100);
  ASSERT_TRUE(screenGroups.G_settings);
  // The count runs from the start of the test, which is why the second opening is expected to
  // bring it to 2 and not to 1 again.
  EXPECT_EQ(traced("screen", "settingsScreen"), 1);
  ASSERT_EQ(driver().tap("Done"), "");
  advance(100);
  EXPECT_FALSE(screenGroups.G_settings);
  EXPECT_TRUE(screenGroups.G_tutorial);
  ASSERT_EQ(tapNamed("settingsButton"), "") << "the button opens them again";
  advance(100);
  EXPECT_EQ(traced("screen", "settingsScreen"), 2);
}

TEST_F(SettingsScreen, EscapeIsDoneAndLeavesTheScreenBelowOpen) {
  installKeyboardPlay();
  open("titleScreen");
  ASSERT_EQ(tapNamed("helpIcon"), "");
  advance(600);
  ASSERT_EQ(tapNamed("settingsButton"), "");
  advance(100);
  ASSERT_TRUE(screenGroups.G_settings);
  // Settings and tutorial are both open here, and the tutorial closes on Escape too, so one key
  // press must reach only the upper screen.
  ASSERT_EQ(driver().key("Escape"), "");
  advance(100);
  EXPECT_FALSE(screenGroups.G_settings);
  EXPECT_TRUE(screenGroups.G_tutorial) << "the tutorial's close corner under the settings is not pressed";
}

TEST_F(SettingsScreen, EachChoiceSwitchesItsOwnSettingAndKeepsIt) {
  // One row for each switch: its label in both states, the field of G behind it, and the exact
  // piece of JSON the save must hold once it is on. The value is written as a bare 1, without
  // quotes.
  struct Case {
    const char* off;
    const char* on;
    GamerField GamerRecord::*field;
    const char* saved;
  } cases[] = {
      {"Calmer countdown: Off", "Calmer countdown: On", &GamerRecord::calmCountdown, "\"calmCountdown\":1"},
      {"Learning aids: Off", "Learning aids: On", &GamerRecord::learningAids, "\"learningAids\":1"},
      {"Plain answers: Off", "Plain answers: On", &GamerRecord::plainAnswers, "\"plainAnswers\":1"},
  };
  open("settingsScreen");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.off);
    ASSERT_EQ(driver().tap(c.off), "");
    advance(100);
    EXPECT_NE(driver().find(c.on), nullptr);
    EXPECT_EQ(driver().find(c.off), nullptr);
    EXPECT_TRUE((G.*c.field) == 1.0);
    EXPECT_NE(savedGame().find(c.saved), std::string::npos);
    // Rows switched in earlier rounds are passed over, because their labels now say On. After the
    // first round both other rows must still read Off, after the second only the last one, and
    // after the third there is none left to look at.
    for (const Case& other : cases) {
      if (&other != &c && !((G.*other.field) == 1.0)) {
        EXPECT_NE(driver().find(other.off), nullptr) << "one choice switches one setting";
      }
    }
  }
  // The loop only goes from Off to On, so the way back is tried once here.
  ASSERT_EQ(driver().tap("Learning aids: On"), "");
  advance(100);
  EXPECT_TRUE(G.learningAids == 0.0);
  EXPECT_NE(driver().find("Learning aids: Off"), nullptr);
}

TEST_F(SettingsScreen, TheKeyboardGoesFromTheFirstSettingToDoneAndEnterSwitchesIt) {
  installKeyboardPlay();
  open("settingsScreen");
  const std::vector<rt::Node*> targets = keyboardTargets();
  // The indexes below depend on this size and order, so a setting added to the screen means
  // changing them as well.
  ASSERT_EQ(targets.size(), 7u);  // four settings, the two ways of moving a game, Done
  EXPECT_NE(spokenText(*targets.front()).find("Reading aloud"), std::string::npos);
  EXPECT_EQ(spokenText(*targets[2]), "Learning aids: Off. Shows the missed words after a miss or a time-out");
  EXPECT_EQ(spokenText(*targets.back()), "Done");
  // The first Tab lands on the first target and does not step past it, so three presses reach
  // index 2, the learning aids.
  for (int tab = 0; tab < 3; ++tab) ASSERT_EQ(driver().key("Tab"), "");
  ASSERT_EQ(keyboardFocus(), targets[2]);
  ASSERT_EQ(driver().key("Enter"), "");
  advance(100);
  EXPECT_TRUE(G.learningAids == 1.0);
}

TEST_F(SettingsScreen, ReadingAloudSaysEverySettingAsTheScreenOpens) {
  if (!readAloudAvailable()) GTEST_SKIP() << "no speech engine on this machine";
  // Has to be set before the screen opens, since the speech is checked straight after the opening.
  G.readAloud = 1;
  open("settingsScreen");
  // Stops the test when nothing was spoken, because front() on an empty list is undefined.
  ASSERT_FALSE(traced("speak").empty());
  EXPECT_EQ(traced("speak").front(),
            "Settings. Playing by ear: Reading aloud: On. Calmer countdown: Off. Learning: Learning aids: Off. "
            "Plain answers: Off");
}

}  // namespace
}  // namespace tessaly::testing
