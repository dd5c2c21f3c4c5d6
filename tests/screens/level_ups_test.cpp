// Every level that play earns is celebrated once, on its own level-up screen with its own spin
// of the wheel, even when a screen on the way there was closed.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/screen_groups.h"
#include "match/match_fixture.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "ui/ui_state.h"

namespace {

using tessaly::G;
using tessaly::screenGroups;
using tessaly::screensState;
using tessaly::uiState;
using tessaly::testing::shown;

class LevelUps : public tessaly::testing::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    G.registration = 1;  // no invitations to connect on the way
  }
  void tapMiddleOf(const rt::Node& node) {
    const rt::Bounds b = node.contentBounds();
    ASSERT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
  }
  // Plays passages on the open match screen until the progress screen is up.
  void playOnToTheProgressScreen() {
    for (int passage = 0; passage < 3 && !screenGroups.G_progress; ++passage) {
      fillEveryBlank(200);
      advance(2500);
    }
    ASSERT_TRUE(screenGroups.G_progress);
  }
  void continueThroughBothProgressScreens() {
    tapMiddleOf(shown(uiState.continue_B));  // to the full progress view
    advance(1500);
    ASSERT_TRUE(screenGroups.G_fullProgress);
    tapMiddleOf(shown(uiState.continue_B));
    advance(1500);
  }
  // On the level-up screen: Great!, then a spin, until the wheel has paid and the game moved on.
  void celebrateAndSpin() {
    ASSERT_EQ(tap("Great!"), "");
    advance(1000);
    ASSERT_TRUE(screenGroups.G_spin);
    tapMiddleOf(shown(screensState.wheel_D));
    advance(4000);
  }
  // The screens opened from the level-up path on, in order.
  std::vector<std::string> celebrations() const {
    std::vector<std::string> kept;
    for (const std::string& screen : traced("screen")) {
      if (screen.starts_with("levelUpScreen") || screen == "spinScreen" || screen == "matchScreen")
        kept.push_back(screen);
    }
    return kept;
  }
};

TEST_F(LevelUps, AProgressScreenClosedOnTheWayLeavesItsLevelDueForItsOwnCelebration) {
  G.screensPlayed = 8;
  G.level = 2;
  openMatch();
  playOnToTheProgressScreen();  // the ninth screen earns level 3
  ASSERT_EQ(tap("name:closeButton"), "");
  advance(1500);
  ASSERT_TRUE(screenGroups.G_title);
  EXPECT_EQ(G.level.number(), 2);

  ASSERT_EQ(tap("Play!"), "");
  advance(1500);
  ASSERT_TRUE(screenGroups.G_match);
  playOnToTheProgressScreen();  // the twelfth earns level 4
  EXPECT_EQ(G.screensPlayed.number(), 12);
  const std::size_t before = celebrations().size();
  continueThroughBothProgressScreens();
  celebrateAndSpin();
  EXPECT_EQ(G.level.number(), 3);
  advance(1500);
  celebrateAndSpin();
  advance(1500);
  EXPECT_EQ(G.level.number(), 4);
  const auto all = celebrations();
  EXPECT_EQ(
      std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
      (std::vector<std::string>{"levelUpScreen 3", "spinScreen", "levelUpScreen 4", "spinScreen", "matchScreen"}));
}

TEST_F(LevelUps, OneEarnedLevelIsOneCelebrationAndThenPlay) {
  G.screensPlayed = 8;
  G.level = 2;
  openMatch();
  playOnToTheProgressScreen();
  const std::size_t before = celebrations().size();
  continueThroughBothProgressScreens();
  celebrateAndSpin();
  advance(1500);
  EXPECT_EQ(G.level.number(), 3);
  const auto all = celebrations();
  EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<long>(before), all.end()),
            (std::vector<std::string>{"levelUpScreen 3", "spinScreen", "matchScreen"}));
  EXPECT_FALSE(screenGroups.G_spin);
}

}  // namespace
