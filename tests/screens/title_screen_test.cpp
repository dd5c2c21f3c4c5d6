// The title screen: which icons each kind of player sees on a device with the store and
// Facebook and on this desktop without them, the hidden refill, the help lock, the restore rule
// and where its buttons lead, the tutorial's ways back included.
#include "screens/title_screen.h"

#include <gtest/gtest.h>

#include <chrono>

#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "economy/daily_lives.h"
#include "match/match_keys.h"
#include "runtime/native/native.h"
#include "screens/screen_fixture.h"
#include "state/gamer_record.h"
#include "support/available_services.h"
#include "ui/keyboard_play.h"

namespace {

using tessaly::G;
using tessaly::layoutUnits;
using tessaly::processFlags;
using tessaly::screenGroups;

// A phone's title screen: the store sells and Facebook is there.
class TitleScreen : public tessaly::testing::ScreenTest {
 protected:
  // Both services are put into the app after the base set-up and before any screen opens, since
  // the icons depend on what is available when the title screen is built.
  void SetUp() override {
    ScreenTest::SetUp();
    tessaly::testing::useSellingStore(app());
    facebook = &tessaly::testing::useFacebook(app());
  }
  // The fake service put in by SetUp(), kept so that tests can count its logins. The fixture only
  // points at it and does not delete it.
  rt::FakeFacebook* facebook = nullptr;
};

// This desktop has neither the store nor Facebook.
class TitleScreenWithoutServices : public tessaly::testing::ScreenTest {};

TEST_F(TitleScreen, EachKindOfPlayerSeesItsOwnIcons) {
  // A player as the title screen tells them apart, with the names of icons that must be there and
  // of icons that must not. Icons in neither list are not checked.
  struct Case {
    const char* player;
    double registration, attempted, screens, bible;
    const char* auth;
    const char* facebookId;
    std::vector<std::string> shown, hidden;
  } cases[] = {
      {"new",
       0,
       0,
       0,
       0,
       "",
       "0",
       {"connectLine", "emailIcon", "fbIcon", "musicToggle", "soundToggle", "translationToggle", "cartIcon", "helpIcon",
        "supportIcon", "progressIcon", "moreGamesIcon"},
       {"fbShareIcon", "deviceShareIcon", "bibleIcon"}},
      {"e-mail, has played",
       1,
       12,
       3,
       2,
       "Email",
       "0",
       {"fbIcon", "deviceShareIcon", "bibleIcon"},
       {"connectLine", "emailIcon", "fbShareIcon"}},
      {"Facebook",
       1,
       12,
       3,
       2,
       "FB",
       "1234567890",
       {"fbShareIcon", "deviceShareIcon"},
       {"connectLine", "emailIcon", "fbIcon"}},
  };
  for (const Case& c : cases) {
    // Every round sets all six fields, so nothing is carried over from the player before.
    G.registration = c.registration;
    G.numberOfBlanksAttempted = c.attempted;
    G.screensPlayed = c.screens;
    G.bibleNavigationUnlocked = c.bible;
    G.auth_type = c.auth;
    G.facebook_ID = c.facebookId;
    open("titleScreen");
    for (const auto& name : c.shown) EXPECT_NE(named(name), nullptr) << c.player << ": " << name;
    for (const auto& name : c.hidden) EXPECT_EQ(named(name), nullptr) << c.player << ": " << name;
  }
}

TEST_F(TitleScreen, TheFacebookIconOfARegisteredPlayerStandsRightOfCentreUnderPlay) {
  G.registration = 1;
  G.numberOfBlanksAttempted = 4;
  G.auth_type = "Email";
  open("titleScreen");
  const auto* icon = static_cast<const rt::Group*>(named("fbIcon"));
  ASSERT_NE(icon, nullptr);
  // Measures the icon's first child, the disc, so that anything else in the group cannot shift the
  // result.
  const rt::Bounds disc = icon->children().front()->contentBounds();
  EXPECT_GT(disc.xMin, layoutUnits.MW);
  EXPECT_GT(disc.yMin, named("playButton")->contentBounds().yMax);
}

TEST_F(TitleScreen, TheCartMovesUpOneSlotWhenTheBibleIconShows) {
  G.bibleNavigationUnlocked = 0;
  open("titleScreen");
  const float without = named("cartIcon")->contentBounds().yMin;
  G.bibleNavigationUnlocked = 2;
  open("titleScreen");
  // y grows downwards, so moving up means a smaller yMin. One slot is an icon and the gap below
  // it: with icons of 60 and a gap of 10, a cart at 500 goes to 430. One unit is allowed for
  // rounding.
  EXPECT_NEAR(named("cartIcon")->contentBounds().yMin, without - tessaly::titleIconSize() - layoutUnits.H02, 1);
}

TEST_F(TitleScreen, TwelveTapsOnTheNameRefillElevenDoNothing) {
  // Both start below what the refill gives, so that lives going from 2 to 7 and gold from 12 to 50
  // can be seen.
  G.lives = 2;
  G.goldCoins = 12;
  open("titleScreen");
  for (int tap = 1; tap <= 11; ++tap) ASSERT_EQ(tapNamed("gameTitle"), "") << tap;
  advance(5);
  EXPECT_FALSE(app().native().alertShowing());
  EXPECT_EQ(G.lives.number(), 2);
  // The twelfth tap. The note and the new amounts must both follow from this one alone.
  ASSERT_EQ(tapNamed("gameTitle"), "");
  advance(5);
  EXPECT_EQ(app().native().topAlertTitle(), "Alert");
  EXPECT_NE(driver().find("For Bible Study purposes, you now have 7 Lives and 50 Gold."), nullptr);
  EXPECT_EQ(G.lives.number(), 7);
  EXPECT_EQ(G.goldCoins.number(), 50);
  // The note is answered before the taps go on, so that it does not stand over the title.
  EXPECT_EQ(driver().answer("OK"), "");
  // The count starts again, and belongs to the run rather than to one showing.
  open("titleScreen");
  for (int tap = 1; tap <= 11; ++tap) ASSERT_EQ(tapNamed("gameTitle"), "");
  advance(5);
  EXPECT_FALSE(app().native().alertShowing());
  // More than the refill's 50, to show that gold is raised to that amount but never cut down to
  // it: 12 became 50, while 80 stays 80.
  G.goldCoins = 80;
  ASSERT_EQ(tapNamed("gameTitle"), "");
  advance(5);
  EXPECT_NE(driver().find("For Bible Study purposes, you now have 7 Lives and 80 Gold."), nullptr);
}

TEST_F(TitleScreen, PlayWaitsTwoSecondsAfterHelpAndThenOpensTheMatch) {
  open("titleScreen");
  ASSERT_EQ(tapNamed("helpIcon"), "");
  advance(600);
  ASSERT_TRUE(screenGroups.G_tutorial);
  ASSERT_EQ(driver().tap("name:continue"), "");  // straight back to the title screen
  advance(600);
  ASSERT_TRUE(screenGroups.G_title);
  // About 1200 ms after the help icon was pressed, so still within the two seconds.
  ASSERT_EQ(driver().tap("Play!"), "");
  advance(300);
  EXPECT_FALSE(screenGroups.G_match) << "Play waits two seconds after help";
  // Brings the time since help to about 2500 ms, past the lock, so the next press has to work.
  advance(1000);
  ASSERT_EQ(driver().tap("Play!"), "");
  advance(600);
  EXPECT_TRUE(screenGroups.G_match);
  EXPECT_EQ(G.page.number(), 10);
}

TEST_F(TitleScreen, TheAKeyLeadsToTheSettings) {
  tessaly::installKeyboardPlay();  // as the start does
  tessaly::installMatchKeys();
  open("titleScreen");
  ASSERT_EQ(driver().key("a"), "");
  advance(600);
  // Counts openings in the trace, so a key press that was handled twice would show up as 2.
  EXPECT_EQ(traced("screen", "settingsScreen"), 1);
}

TEST_F(TitleScreen, TogglesFlipAndSaveAtOnce) {
  // Known starting values leave one right result for each toggle: 1 to 0, 1 to 0, and NASB to KJV.
  // No time passes between the taps and the checks, so each change has to happen within its tap.
  G.musicOn = 1;
  G.soundOn = 1;
  G.translation = "NASB";
  open("titleScreen");
  for (const char* toggle : {"musicToggle", "soundToggle", "translationToggle"}) {
    ASSERT_EQ(tapNamed(toggle), "") << toggle;
  }
  EXPECT_EQ(G.musicOn.number(), 0);
  EXPECT_EQ(G.soundOn.number(), 0);
  EXPECT_EQ(G.translation.text(), "KJV");
}

TEST_F(TitleScreen, TheDayOfARestoreGivesNoFreeLives) {
  // Opening the title screen uses up this flag. It holds back the daily lives for that one
  // opening, although the last day played is not today.
  processFlags.justRestoredGame = true;
  G.lives = 0;
  G.lastDayPlayed = "0";
  open("titleScreen");
  EXPECT_FALSE(processFlags.justRestoredGame);
  EXPECT_EQ(G.lives.number(), 0);
  // Today is recorded even though no lives were given, so another opening on the same day does not
  // count as a new day.
  EXPECT_EQ(G.lastDayPlayed.text(), tessaly::todaysDayText());
  // Moves the wall clock on by a full day, with the flag already cleared. The next opening then
  // takes the ordinary path and raises lives from 0 to 5.
  loop().setWallClock(loop().wallClock() + std::chrono::hours(24));
  open("titleScreen");
  EXPECT_EQ(G.lives.number(), 5);
}

TEST_F(TitleScreen, TheSupportPortalOpensFromItsSettingAfterTheFirstPressRecorded) {
  tessaly::settings().set("supportPortalAddress", "https://support.zorvani.example/");
  open("titleScreen");
  ASSERT_EQ(tapNamed("supportIcon"), "");
  // The first press is recorded at once, but the address opens only later, within 1000 ms.
  EXPECT_EQ(G.clickedZVN.text(), "YES");
  EXPECT_TRUE(app().native().openedURLs.empty());
  advance(1000);
  ASSERT_EQ(app().native().openedURLs.size(), 1u);
  EXPECT_EQ(app().native().openedURLs[0], "https://support.zorvani.example/");
  ASSERT_EQ(tapNamed("supportIcon"), "");
  // From the second press on there is nothing to record first, so the address opens within the
  // tap.
  EXPECT_EQ(app().native().openedURLs.size(), 2u);
  // An address outside the allowed schemes is never opened; the player hears why.
  tessaly::settings().set("supportPortalAddress", "javascript:alert(1)");
  ASSERT_EQ(tapNamed("supportIcon"), "");
  // The count stays at 2, so the refused address never reached the device's opener.
  EXPECT_EQ(app().native().openedURLs.size(), 2u);
  EXPECT_EQ(app().native().topAlertTitle(), "Message");
  tessaly::settings().set("supportPortalAddress", "");
}

TEST_F(TitleScreenWithoutServices, NoIconOffersWhatCannotWorkAndTheEmailIconStandsInTheMiddle) {
  // The same kinds of player as on the phone, now with nothing to sell and no Facebook. The
  // restored Facebook player keeps an account from elsewhere but must not be offered a share that
  // cannot work here.
  struct Case {
    const char* player;
    double registration, attempted, screens;
    const char* auth;
    const char* facebookId;
    std::vector<std::string> shown, hidden;
  } cases[] = {
      {"new", 0, 0, 0, "", "0", {"connectLine", "emailIcon", "helpIcon", "moreGamesIcon"}, {"fbIcon", "cartIcon"}},
      {"e-mail, has played", 1, 12, 3, "Email", "0", {"deviceShareIcon"}, {"fbIcon", "cartIcon", "emailIcon"}},
      {"Facebook, restored here", 1, 12, 3, "FB", "1234567890", {"deviceShareIcon"}, {"fbShareIcon", "cartIcon"}},
  };
  // Top edges of the device share icon, one for each round that shows it. The new player has none,
  // so two are expected: from the e-mail player and the Facebook player.
  std::vector<float> deviceShareTops;
  for (const Case& c : cases) {
    G.registration = c.registration;
    G.numberOfBlanksAttempted = c.attempted;
    G.screensPlayed = c.screens;
    G.auth_type = c.auth;
    G.facebook_ID = c.facebookId;
    open("titleScreen");
    for (const auto& name : c.shown) EXPECT_NE(named(name), nullptr) << c.player << ": " << name;
    for (const auto& name : c.hidden) EXPECT_EQ(named(name), nullptr) << c.player << ": " << name;
    if (const rt::Node* share = named("deviceShareIcon")) deviceShareTops.push_back(share->contentBounds().yMin);
  }
  // With no Facebook share beside it, the device share icon keeps its own slot.
  ASSERT_EQ(deviceShareTops.size(), 2u);
  EXPECT_FLOAT_EQ(deviceShareTops[0], deviceShareTops[1]);

  // The last round left a registered Facebook player behind. These fields go back to a new
  // player's values so that the e-mail icon shows again.
  G.registration = 0;
  G.numberOfBlanksAttempted = 0;
  G.auth_type = "";
  open("titleScreen");
  const rt::Bounds email = static_cast<const rt::Group*>(named("emailIcon"))->children().front()->contentBounds();
  // Compares the middle of the disc with the middle of the layout: a disc from 240 to 300 has its
  // middle at 270.
  EXPECT_NEAR((email.xMin + email.xMax) / 2, layoutUnits.MW, 1);
}

TEST_F(TitleScreen, ANewPlayersFacebookIconLeadsThroughTheTutorialToOneCountedLogin) {
  open("titleScreen");
  ASSERT_EQ(tapNamed("fbIcon"), "");
  advance(600);
  ASSERT_TRUE(screenGroups.G_tutorial);
  EXPECT_EQ(G.fbLoginAttempts.number(), 0) << "the tutorial comes first";
  ASSERT_EQ(driver().tap("name:continue"), "");
  // The login starts when the tutorial is left, within the tap, and exactly one is asked for and
  // counted.
  EXPECT_EQ(facebook->count("login"), 1);
  EXPECT_EQ(G.fbLoginAttempts.number(), 1);
  // Facebook does not answer: the close button still leads home.
  advance(600);
  // No answer has been sent, so the tutorial has to stay open. Leaving it is up to the player.
  ASSERT_TRUE(screenGroups.G_tutorial);
  ASSERT_EQ(tapNamed("closeButton"), "");
  advance(600);
  EXPECT_TRUE(screenGroups.G_title);
  EXPECT_FALSE(screenGroups.G_tutorial);
}

TEST_F(TitleScreenWithoutServices, EveryWayOutOfTheTutorialLeadsHomeWithoutALogin) {
  tessaly::installKeyboardPlay();  // as the start does
  // The type is std::string so that the comparisons below look at the text. With plain character
  // pointers == would compare addresses.
  for (const std::string way : {"continue", "close", "Escape"}) {
    open("titleScreen");
    // Opens the tutorial the way the title screen's Facebook icon would, though that icon is not
    // shown here. Leaving it must then skip the login.
    tessaly::openScreen("tutorialPane", {"FBonTitleScreen"});
    advance(600);
    ASSERT_TRUE(screenGroups.G_tutorial) << way;
    if (way == "continue") {
      ASSERT_EQ(driver().tap("name:continue"), "") << way;
    } else if (way == "close") {
      ASSERT_EQ(tapNamed("closeButton"), "") << way;
    } else {
      ASSERT_EQ(driver().key("Escape"), "") << way;
    }
    advance(600);
    EXPECT_FALSE(screenGroups.G_tutorial) << way;
    EXPECT_TRUE(screenGroups.G_title) << way;
    // Neither a message nor a counted attempt: without Facebook a login is not tried at all,
    // rather than tried and reported as failed.
    EXPECT_FALSE(app().native().alertShowing()) << way;
    EXPECT_EQ(G.fbLoginAttempts.number(), 0) << way;
  }
}

}  // namespace
