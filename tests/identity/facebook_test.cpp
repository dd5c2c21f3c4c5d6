// The Facebook connection through the scripted SDK: the login and its permission step, the
// user's names and e-mail, the declined e-mail, the share dialog, the resume check, and what
// a device without Facebook does.
#include "identity/facebook.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "base/process_flags.h"
#include "identity/identity_state.h"
#include "identity/player_names.h"
#include "online/online_fixture.h"
#include "runtime/native/native.h"
#include "runtime/services/facebook.h"
#include "support/sent_statements.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;
using Kind = rt::FacebookEvent::Kind;

// The nickname is the first word and the initial of the last; words between are dropped, so "Mary
// Ann Smith" gives "Mary S". A single word leaves the last name empty and adds no trailing space.
// "Ø" takes two bytes in UTF-8, so an initial cut after one byte would fail.
TEST(FacebookNames, OneTwoAndThreeWordsAndInitialsOfMoreThanOneByte) {
  const struct {
    const char* name;
    PlayerNames names;
  } cases[] = {
      {"Ruth", {"Ruth", "", "Ruth"}},
      {"Ruth Boaz", {"Ruth", "Boaz", "Ruth B"}},
      {"Mary Ann Smith", {"Mary", "Smith", "Mary S"}},
      {"  Ruth Boaz  ", {"Ruth", "Boaz", "Ruth B"}},
      {"Zoë Ørsted", {"Zoë", "Ørsted", "Zoë Ø"}},
      {"", {"", "", ""}},
  };
  for (const auto& c : cases) {
    const PlayerNames names = namesFromFacebook(c.name);
    EXPECT_EQ(names.firstName, c.names.firstName) << c.name;
    EXPECT_EQ(names.lastName, c.names.lastName) << c.name;
    EXPECT_EQ(names.nickName, c.names.nickName) << c.name;
  }
}

// Plays the SDK's side by hand: a test starts a login, then sends the session and request events
// that Facebook would. The app owns the fake and fb_ merely points to it. initFacebook() follows
// the installation, so that it works on the fake and not on the service it replaced.
class FacebookLogin : public OnlineTest {
 protected:
  void SetUp() override {
    OnlineTest::SetUp();
    auto fake = std::make_unique<rt::FakeFacebook>();
    fb_ = fake.get();
    app().setFacebook(std::move(fake));
    initFacebook();
  }
  rt::FakeFacebook& fb() { return *fb_; }
  rt::Native& native() { return app().native(); }
  // The callbacks count instead of setting a flag, so a callback run twice is noticed.
  void login() {
    loginToFacebook([this] { ++successes_; }, [this] { ++failures_; });
  }
  void sendSession(const std::string& phase) { fb().send({.kind = Kind::Session, .phase = phase}); }
  // The data goes out as JSON text in the response, so the game's own parsing is tested too.
  void sendUserInfo(const json& data) { fb().send({.kind = Kind::Request, .response = data.dump()}); }
  std::string topAlert() { return native().alertShowing() ? native().topAlertTitle() : ""; }

  rt::FakeFacebook* fb_ = nullptr;
  int successes_ = 0, failures_ = 0;
};

// Follows the whole chain: login() asks for the e-mail permission, the session event leads to a
// request for "me", and its answer fills the records, registers the player and runs the success
// callback. The steps run within the events; the clock moves only for the statements to the
// server.
TEST_F(FacebookLogin, AFirstLoginAsksForTheEmailReadsTheUserAndRegistersWithTheReward) {
  login();
  ASSERT_EQ(fb().calls.size(), 1u);
  EXPECT_EQ(fb().calls[0].what, "login");
  EXPECT_EQ(fb().calls[0].name, "email");
  EXPECT_EQ(G.fbLoginAttempts.number(), 1);

  // Set before the session event, so the token is already there when the game handles the login.
  fb().token = "token";
  sendSession("login");
  ASSERT_EQ(fb().calls.size(), 2u);
  EXPECT_EQ(fb().calls[1].what, "request");
  EXPECT_EQ(fb().calls[1].name, "me");
  EXPECT_EQ(fb().calls[1].method, "GET");
  EXPECT_EQ(fb().calls[1].params, (rt::FacebookParams{{"fields", "name,email"}}));

  sendUserInfo({{"name", "Mary Ann Smith"}, {"email", "mary@example.org"}, {"id", "1234567890"}});
  EXPECT_EQ(G.firstName.text(), "Mary");
  EXPECT_EQ(G.lastName.text(), "Smith");
  EXPECT_EQ(G.nickName.text(), "Mary S");
  EXPECT_EQ(G.email.text(), "mary@example.org");
  EXPECT_EQ(G.facebook_ID.text(), "1234567890");
  EXPECT_EQ(G.registration.number(), 1);
  EXPECT_EQ(G.auth_type.text(), "FB");
  EXPECT_EQ(G.getRewardForRegistration.number(), 1);
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(topAlert(), "Facebook Connect Successful!");
  // Cleared once the login is answered; a time left here would mark the login as still pending.
  EXPECT_FALSE(identityState.timeOfFacebookLogin);
  advance(5);
  EXPECT_NE(sentStatementWith(http(), "auth_type='FB'"), "");
  EXPECT_NE(sentStatementWith(http(), "facebook_ID='1234567890'"), "");

  sendUserInfo({{"name", "Someone Else"}, {"email", "x@example.org"}});  // the callback was used up
  EXPECT_EQ(successes_, 1);
  EXPECT_EQ(G.firstName.text(), "Mary");
}

// The e-mail is what registers a player: names and id are stored without it, but registration
// stays 0 and the success callback does not run. The id comes as the number 42 here and as a
// string elsewhere, and both end up as text.
TEST_F(FacebookLogin, AnAnswerWithoutEmailChangesNamesAndIdButDoesNotRegister) {
  login();
  fb().token = "token";
  sendSession("login");
  sendUserInfo({{"name", "Ruth"}, {"id", 42}});
  EXPECT_EQ(G.firstName.text(), "Ruth");
  EXPECT_EQ(G.lastName.text(), "");
  EXPECT_EQ(G.nickName.text(), "Ruth");
  EXPECT_EQ(G.facebook_ID.text(), "42");
  EXPECT_EQ(G.registration.number(), 0);
  EXPECT_EQ(successes_, 0);
  ASSERT_EQ(topAlert(), "Facebook Connect");
  ASSERT_EQ(driver().answer("Okay"), "");
  // The failure callback and the logout follow the player's answer, so they need the clock to
  // move.
  advance(20);
  EXPECT_EQ(failures_, 1);  // the button that started the login is enabled again
  EXPECT_EQ(processFlags.facebookCommand, "logout");

  login();  // the e-mail is still unknown, so the permission is asked again
  EXPECT_EQ(fb().calls.back().what, "login");
  EXPECT_EQ(fb().calls.back().name, "email");
}

TEST_F(FacebookLogin, ASecondRegistrationSendsTheNamesAgainWithoutASecondReward) {
  G.registration = 1;
  G.auth_type = "Email";
  G.email = "old@example.org";
  fb().token = "token";
  login();
  EXPECT_EQ(G.fbLoginAttempts.number(), 0);  // only players who never registered are counted
  EXPECT_EQ(successes_, 1);                  // token and e-mail known: no data is read again
  EXPECT_EQ(topAlert(), "");
  EXPECT_EQ(fb().count("request"), 0);

  // Called directly because login() above was content with the known token and e-mail. The answer
  // replaces the old e-mail and turns the way of registering from "Email" into "FB".
  getFacebookUserInfo(afterGetFacebookUserInfo);
  sendUserInfo({{"name", "Ruth Boaz"}, {"email", "ruth@example.org"}, {"id", "000000"}});
  EXPECT_TRUE(G.getRewardForRegistration.absent());
  EXPECT_EQ(G.auth_type.text(), "FB");
  advance(5);
  EXPECT_NE(sentStatementWith(http(), "email='ruth@example.org'"), "");
}

TEST_F(FacebookLogin, AFailedLoginCallsItsFailureOnceAndLeadsToTheTitle) {
  login();
  sendSession("loginCancelled");
  // The first event used the callbacks up, so this second one must not raise the count to 2.
  sendSession("loginFailed");
  EXPECT_EQ(failures_, 1);
  EXPECT_EQ(successes_, 0);
  advance(2);
  EXPECT_EQ(traced("screen"), std::vector<std::string>{"titleScreen"});
}

// Neither callback runs and no call reaches the SDK, unlike a device without Facebook, where the
// failure callback runs at once.
TEST_F(FacebookLogin, ALoginAskedBeforeTheSdkIsReadyDoesNothing) {
  fb().active = false;
  login();
  EXPECT_TRUE(fb().calls.empty());
  EXPECT_EQ(failures_, 0);
}

// The wait counts from the check, not from the login: 5000 ms after the login there is still no
// question, nor 1500 ms after the check, but at 2500 ms it is there.
TEST_F(FacebookLogin, AnUnansweredLoginAfterAResumeAsksWhetherToTryAgain) {
  login();
  advance(5000);
  checkForUnansweredFacebookLogin();
  advance(1500);
  EXPECT_EQ(topAlert(), "");
  advance(1000);
  ASSERT_EQ(topAlert(), "Facebook Timeout");
  ASSERT_EQ(driver().answer("Yes"), "");
  advance(1);
  EXPECT_EQ(fb().count("login"), 2);

  // The login repeated by "Yes" is pending now, so this check asks again.
  checkForUnansweredFacebookLogin();
  advance(2500);
  ASSERT_EQ(topAlert(), "Facebook Timeout");
  sendSession("loginCancelled");  // any event closes the question
  advance(1);
  EXPECT_EQ(topAlert(), "");
  // One failure for both logins together: answering "Yes" reports none, the cancelled second login
  // does.
  EXPECT_EQ(failures_, 1);

  checkForUnansweredFacebookLogin();  // nothing pending any more: no question
  advance(5000);
  EXPECT_EQ(topAlert(), "");
}

// "No" ends the pending login as a failure and starts no other, so the login count stays at 1.
TEST_F(FacebookLogin, TheTimeoutQuestionAnsweredNoGivesTheButtonBack) {
  login();
  checkForUnansweredFacebookLogin();
  advance(2500);
  ASSERT_EQ(driver().answer("No"), "");
  advance(1);
  EXPECT_EQ(failures_, 1);
  EXPECT_EQ(fb().count("login"), 1);
}

// Without a token the share is put off: the login comes first, and its session event opens the
// dialog with no second call from the player's side. The description is the shared text, a line
// break and the invitation.
TEST_F(FacebookLogin, AShareAsksForALoginFirstAndReportsSuccessOnce) {
  settings().set("gameStoreLink", "https://store.example/tessaly");
  // A list rather than a flag, so a second report would show as a second element.
  std::vector<bool> answers;
  shareOnFacebook([&](bool posted) { answers.push_back(posted); }, "John 3:16");
  ASSERT_EQ(fb().calls.back().what, "login");
  fb().token = "token";
  sendSession("login");  // the share goes on after the login
  ASSERT_EQ(fb().calls.back().what, "dialog");
  EXPECT_EQ(fb().calls.back().name, "link");
  EXPECT_EQ(fb().calls.back().params.at("name"), "Facebook Share");
  EXPECT_EQ(fb().calls.back().params.at("link"), "https://store.example/tessaly");
  EXPECT_EQ(fb().calls.back().params.at("description"), "John 3:16\nCome And Play This New Bible Tessaly Game!");
  fb().send({.kind = Kind::Dialog, .response = "fbconnect://success?post_id=1"});
  // The same answer once more: the callback has been used up, so answers keeps its single entry.
  fb().send({.kind = Kind::Dialog, .response = "fbconnect://success?post_id=1"});
  EXPECT_EQ(answers, std::vector<bool>{true});
  EXPECT_EQ(processFlags.facebookShareText, "");
}

class LoginAttempts : public OnlineTest {};

// The server hears of a login only when one reached Facebook (or the simulator's stand-in).
TEST_F(LoginAttempts, CountOnlyALoginThatStarts) {
  // sdk chooses between the scripted service and the desktop's; active is passed on to the
  // scripted one alone, so it has no effect where sdk is false.
  struct Case {
    const char* device;
    bool sdk, active, simulator;
    const char* auth;
    bool counted;
  } cases[] = {
      {"no Facebook here", false, false, false, "", false},
      {"the SDK still starting", true, false, false, "", false},
      {"the SDK ready", true, true, false, "", true},
      {"a player registered by e-mail", true, true, false, "Email", false},
      {"the simulator", false, false, true, "", true},
  };
  // Counts over all the statements sent so far, earlier cases included, which is why the loop
  // compares the count before and after a login.
  auto reports = [this] {
    int n = 0;
    for (const auto& statement : sentStatements(http()))
      n += statement.find("fbLoginAttempts='1'") != std::string::npos;
    return n;
  };
  for (const Case& c : cases) {
    processFlags.simulator = c.simulator;
    G.auth_type = c.auth;
    // Back to 0, so a counted login gives 1 in whichever case it happens and matches the text that
    // reports() looks for.
    G.fbLoginAttempts = 0;
    if (c.sdk) {
      auto fake = std::make_unique<rt::FakeFacebook>();
      fake->active = c.active;
      app().setFacebook(std::move(fake));
    } else {
      app().setFacebook(std::make_unique<rt::DesktopFacebook>());
    }
    // Repeated for each case because the service has just been replaced.
    initFacebook();
    const int before = reports();
    loginToFacebook([] {}, [] {});
    advance(5);
    // The player's record and the server must agree: both go up by one or neither does.
    EXPECT_EQ(G.fbLoginAttempts.number(), c.counted ? 1 : 0) << c.device;
    EXPECT_EQ(reports() - before, c.counted ? 1 : 0) << c.device;
  }
}

// Installs no scripted SDK, so these tests meet the service the fixture comes with.
class WithoutFacebook : public OnlineTest {};

TEST_F(WithoutFacebook, ALoginSaysFacebookIsNotAvailableAndGivesTheButtonBack) {
  EXPECT_FALSE(facebookAvailable());
  int failures = 0;
  // A null success callback is accepted here. The failure runs before the clock moves, ahead of
  // the alert that explains it.
  loginToFacebook(nullptr, [&] { ++failures; });
  EXPECT_EQ(failures, 1);
  EXPECT_FALSE(identityState.timeOfFacebookLogin);
  advance(1);
  ASSERT_TRUE(app().native().alertShowing());
  EXPECT_EQ(app().native().topAlertTitle(), "Facebook");

  ASSERT_EQ(driver().answer("OK"), "");
  std::vector<bool> answers;
  shareOnFacebook([&](bool posted) { answers.push_back(posted); }, "");
  advance(2);
  // Unlike the login, which reports its failure at once, the share holds its answer back until the
  // alert is closed, then reports false once.
  EXPECT_TRUE(answers.empty());  // the share ends once the player has read why
  ASSERT_EQ(driver().answer("OK"), "");
  advance(2);
  EXPECT_EQ(answers, std::vector<bool>{false});
}

// The simulator flag is enough to make Facebook available with no SDK behind it. The login
// finishes inside the call, so success is checked before the clock moves.
TEST_F(WithoutFacebook, TheSimulatorAnswersWithItsTestIdentityAndFetchesNoPicture) {
  processFlags.simulator = true;
  EXPECT_TRUE(facebookAvailable());
  int successes = 0;
  loginToFacebook([&] { ++successes; });
  EXPECT_EQ(successes, 1);
  EXPECT_EQ(G.firstName.text(), "Sample");
  EXPECT_EQ(G.nickName.text(), "Sample P");
  EXPECT_EQ(G.email.text(), "sample.player@tessaly.example");
  EXPECT_EQ(G.facebook_ID.text(), "000000");
  EXPECT_EQ(G.registration.number(), 1);
  // Gives a picture request time to go out; without it the two checks below would pass too early.
  advance(5);
  EXPECT_EQ(sentStatementWith(http(), "picture"), "");
  for (const auto& request : http().requests()) EXPECT_EQ(request.url.find("/picture"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::testing
