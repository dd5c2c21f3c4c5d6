// Sign in with Apple through the scripted service, and when the connect screen offers it.
#include "identity/apple_sign_in.h"

#include <gtest/gtest.h>

#include "base/process_flags.h"
#include "flow/initialize_variables.h"
#include "online/online_fixture.h"
#include "online/online_state.h"
#include "runtime/services/apple_sign_in.h"
#include "support/sent_statements.h"

namespace tessaly::testing {
namespace {

// Apple's answers are given by hand through apple_, which points into a service the app owns. The
// device counts as iOS unless a test changes it.
class AppleSignIn : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    auto fake = std::make_unique<rt::FakeAppleSignIn>();
    apple_ = fake.get();
    app().setAppleSignIn(std::move(fake));
    onlineState.isIOS = 1;
  }
  // An empty string stands for no alert, so one comparison covers both cases.
  std::string topAlert() { return app().native().alertShowing() ? app().native().topAlertTitle() : ""; }
  rt::FakeAppleSignIn* apple_ = nullptr;
};

// The given name decides. Without it nothing is kept, not even a family name and e-mail that did
// arrive, and the player stays unregistered; a cancelled sign-in ignores the given name as well
// and shows no alert.
TEST_F(AppleSignIn, AnswersByWhatAppleSent) {
  const struct {
    const char* what;
    rt::AppleSignInAnswer answer;
    const char *firstName, *lastName, *nickName, *email;
    int registration;
    const char* alert;
  } cases[] = {
      {"name and e-mail",
       {.givenName = "Ruth", .familyName = "Boaz", .email = "ruth@example.org"},
       "Ruth",
       "Boaz",
       "Ruth B",
       "ruth@example.org",
       1,
       "Apple Sign-in Connect Successful!"},
      // The earlier last name ("none" by default) stays, and lends the nickname its initial.
      {"no family name",
       {.givenName = "Ruth"},
       "Ruth",
       "none",
       "Ruth n",
       "none",
       1,
       "Apple Sign-in Connect Successful!"},
      {"no given name",
       {.familyName = "Boaz", .email = "ruth@example.org"},
       "none",
       "none",
       "none",
       "none",
       0,
       "Connect"},
      {"an empty given name", {.givenName = ""}, "none", "none", "none", "none", 0, "Connect"},
      {"cancelled", {.isError = true, .givenName = "Ruth"}, "none", "none", "none", "none", 0, ""},
  };
  for (const auto& c : cases) {
    // Puts the records back to their defaults, names "none" and registration 0; otherwise the
    // first case's registration would carry over and the later cases would run as second sign-ins.
    resetGameRecords();
    initializeVariablesOnce();
    setUnsetGamerVariables();
    appleSignIn();
    ASSERT_EQ(apple_->scopes.back(), "nameAndEmail");
    ASSERT_TRUE(apple_->answer(c.answer));
    EXPECT_EQ(G.firstName.text(), c.firstName) << c.what;
    EXPECT_EQ(G.lastName.text(), c.lastName) << c.what;
    EXPECT_EQ(G.nickName.text(), c.nickName) << c.what;
    EXPECT_EQ(G.email.text(), c.email) << c.what;
    EXPECT_EQ(G.registration.number(), c.registration) << c.what;
    // Compares two yes-or-no values: the reward is due exactly in the cases that register the
    // player.
    EXPECT_EQ(G.getRewardForRegistration == 1.0, c.registration == 1) << c.what;
    EXPECT_EQ(G.auth_type.text(), c.registration ? "email" : "") << c.what;
    // The records change within the answer itself, while the alert is looked for a millisecond
    // later.
    advance(1);
    EXPECT_EQ(topAlert(), c.alert) << c.what;
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().front());
    // Lets work still scheduled by this case run out before the next one resets the records.
    advance(5);
  }
}

TEST_F(AppleSignIn, ASecondSignInSendsTheNamesAgainWithoutASecondReward) {
  G.registration = 1;
  appleSignIn();
  apple_->answer({.givenName = "Ruth", .familyName = "Boaz", .email = "ruth@example.org"});
  // Absent, not 0: the reward is never set for a player who was registered before.
  EXPECT_TRUE(G.getRewardForRegistration.absent());
  advance(2);
  EXPECT_EQ(topAlert(), "Apple Sign-in Connect Successful!");
  EXPECT_NE(sentStatementWith(http(), "nickName='Ruth B'"), "");
}

TEST_F(AppleSignIn, TheConnectScreenOffersItOnIOSToUnregisteredPlayersAndOnceInTheSimulator) {
  EXPECT_TRUE(offerSignInWithApple());
  // Asked twice on purpose: on iOS an offer does not use itself up, unlike the simulator's below.
  EXPECT_TRUE(offerSignInWithApple());
  G.registration = 1;
  EXPECT_FALSE(offerSignInWithApple());
  G.registration = 0;
  onlineState.isIOS = 0;  // Android, or this desktop
  EXPECT_FALSE(signInWithAppleAvailable());
  EXPECT_FALSE(offerSignInWithApple());
  // isIOS is still 0 here, so the one offer comes from the simulator flag alone.
  processFlags.simulator = true;
  EXPECT_TRUE(offerSignInWithApple());
  EXPECT_FALSE(offerSignInWithApple());
}

TEST_F(AppleSignIn, TheDesktopServiceAnswersAsACancelledSignIn) {
  app().setAppleSignIn(std::make_unique<rt::DesktopAppleSignIn>(loop()));
  // With iOS claimed, the refusal below can come only from the desktop service, not from the
  // platform check.
  onlineState.isIOS = 1;
  EXPECT_FALSE(signInWithAppleAvailable());
  appleSignIn();
  advance(2);
  EXPECT_EQ(G.registration.number(), 0);
  EXPECT_EQ(topAlert(), "");
}

}  // namespace
}  // namespace tessaly::testing
