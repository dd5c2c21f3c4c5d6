// The reward for registering is paid at the next Play, exactly once, even when the game is
// closed in between.
#include <gtest/gtest.h>

#include <string>

#include "flow/process_reset.h"
#include "flow/startup.h"
#include "runtime/native/native.h"
#include "runtime/platform/device.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "support/game_fixture.h"

namespace tessaly::testing {
namespace {

class RegistrationReward : public GameTest {
 protected:
  // A player who has accepted the terms and seen the welcome and the ad: each start goes
  // straight to the title screen.
  void SetUp() override {
    GameTest::SetUp();
    G.agreeToTerms = "yes";
    G.triviaEncouragementCounter = 3;
    G.clickedAd = "YES";
    G.DB_id = "12";
    ASSERT_TRUE(saveGame());
    startAtTheTitle();
  }

  void startAtTheTitle() {
    resetProcess();
    entry();
    for (int ms = 0; ms < 6000 && !find("Play!"); ms += 100) advance(100);
    ASSERT_NE(find("Play!"), nullptr) << ::testing::PrintToString(traced("screen"));
    advance(1000);
    answerEveryAlert();
  }

  // The game is closed where it stands (what is still flying to the top bar lands) and starts
  // again from its files.
  void closeAndStartAgain() {
    app().device().post(rt::SystemEventType::Exit);
    answerEveryAlert();
    loop().timers().clear();
    loop().transitions().clear();
    display().stage().clear();
    display().overlay().clear();
    startAtTheTitle();
  }

  void answerEveryAlert() {
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().back());
  }

  void registerByEmail() {
    ASSERT_EQ(tap("name:emailIcon"), "");
    advance(800);
    for (const char* typed : {"Ruth", "Moabite", "Gleaner", "ruth@bethlehem.example", "ruth@bethlehem.example"}) {
      ASSERT_EQ(driver().type(typed), "");
      ASSERT_EQ(driver().key("Enter"), "");
      advance(100);
    }
    ASSERT_EQ(driver().answer("Okay"), "");
    advance(800);
    ASSERT_EQ(G.registration.number(), 1);
  }

  void play() {
    ASSERT_EQ(tap("Play!"), "");
    advance(7000);  // the reward's lives and coins fly in one by one
  }
};

TEST_F(RegistrationReward, AGameClosedBeforeTheNextPlayStillGetsTheRewardThenNoMore) {
  registerByEmail();
  EXPECT_EQ(G.lives.number(), 7);
  EXPECT_EQ(G.goldCoins.number(), 50);
  closeAndStartAgain();
  play();
  EXPECT_EQ(G.lives.number(), 7 + screensState.livesForRegistration);
  EXPECT_EQ(G.goldCoins.number(), 50 + screensState.goldForRegistration);
  closeAndStartAgain();
  play();
  EXPECT_EQ(G.lives.number(), 7 + screensState.livesForRegistration) << "paid once";
  EXPECT_EQ(G.goldCoins.number(), 50 + screensState.goldForRegistration);
}

TEST_F(RegistrationReward, ARewardPaidBeforeTheGameClosedIsNotPaidAgain) {
  registerByEmail();
  play();
  EXPECT_EQ(G.lives.number(), 7 + screensState.livesForRegistration);
  closeAndStartAgain();
  play();
  EXPECT_EQ(G.lives.number(), 7 + screensState.livesForRegistration);
  EXPECT_EQ(G.goldCoins.number(), 50 + screensState.goldForRegistration);
}

}  // namespace
}  // namespace tessaly::testing
