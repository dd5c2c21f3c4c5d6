// The rating and share prompts as the match screen opens, the two ways of sharing, the
// tutorial and the support prompt.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "match/rating_and_share_prompts.h"
#include "match/sharing.h"
#include "runtime/native/native.h"
#include "runtime/services/rate_dialog.h"
#include "runtime/services/share_sheet.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "support/available_services.h"
#include "ui/ui_state.h"

namespace {

using tessaly::G;
using tessaly::matchState;
using tessaly::screenGroups;
using tessaly::screensState;
using tessaly::uiState;

// The app owns the fake services. The fixture keeps plain pointers to them, to read what was
// opened or shared and to end a share by hand.
class Prompts : public tessaly::testing::MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    auto rate = std::make_unique<rt::FakeRateDialog>();
    // The pointer is taken before the move, which leaves `rate` empty.
    rating = rate.get();
    app().setRateDialog(std::move(rate));
    tessaly::settings().set("gameStoreLink", "https://store.example/tessaly");
  }
  void TearDown() override {
    // The link is cleared again so that it does not carry over into later tests through the shared
    // settings.
    tessaly::settings().set("gameStoreLink", "");
    MatchTest::TearDown();
  }
  // Not part of SetUp, because the clipboard test needs the desktop's own share sheet in place.
  void useFakeShareSheet() {
    auto fake = std::make_unique<rt::FakeShareSheet>();
    sheet = fake.get();
    app().setShareSheet(std::move(fake));
  }
  // Opens a match screen with this many screens played and returns the title of the prompt it
  // brings, or an empty string for none. The count is set first because it decides the prompt.
  std::string alertAt(int screens) {
    G.screensPlayed = screens;
    openMatch();
    return app().native().alertShowing() ? app().native().topAlertTitle() : "";
  }
  rt::FakeRateDialog* rating = nullptr;
  rt::FakeShareSheet* sheet = nullptr;
};

TEST_F(Prompts, WhichPromptAMatchScreenBrings) {
  struct Case {
    int screens;
    const char* alert;
  };
  // Rating comes at 21, sharing at 5 and 25. 105 divides by both 21 and 5 and must bring the
  // rating prompt alone, while 20 brings nothing although it divides by 5.
  for (const Case c : {Case{20, ""}, Case{21, "Game Rating"}, Case{22, ""}, Case{5, "Share with Friends"},
                       Case{25, "Share with Friends"}, Case{26, ""}, Case{105, "Game Rating"}}) {
    // Without this reset the rating prompt at 21 would use up the one allowed per session, and 105
    // would not bring its own.
    matchState.askForRatingNotMoreThanOncePerSession = false;
    EXPECT_EQ(alertAt(c.screens), c.alert) << c.screens;
    if (app().native().alertShowing()) {
      // The match's countdown must stand still while the player reads the prompt.
      EXPECT_TRUE(matchState.pauseCountdownTimer) << c.screens;
      driver().answer(app().native().topAlertButtons().back());
      advance(10);
      EXPECT_FALSE(app().native().alertShowing()) << c.screens << ": one prompt per match screen";
    }
    // An answer to the rating prompt is kept in G.rating, and a refusal stops later prompts, so it
    // is cleared before the next case.
    G.rating = "none";
  }
}

TEST_F(Prompts, RatingComesOncePerRunAndNeverAgainAfterNo) {
  EXPECT_EQ(alertAt(21), "Game Rating");
  ASSERT_EQ(driver().answer("Yes"), "");
  advance(10);
  EXPECT_FALSE(matchState.pauseCountdownTimer);
  EXPECT_EQ(G.rating.text(), "Yes");
  // A yes must open the rating dialog exactly once, with the store page from the settings.
  ASSERT_EQ(rating->opened.size(), 1u);
  EXPECT_EQ(rating->opened[0].storePage, "https://store.example/tessaly");
  EXPECT_EQ(alertAt(42), "") << "once per run";

  matchState.askForRatingNotMoreThanOncePerSession = false;  // a later run asks again
  EXPECT_EQ(alertAt(63), "Game Rating");
  ASSERT_EQ(driver().answer("No"), "");
  advance(10);
  EXPECT_EQ(G.rating.text(), "Not again");
  // The session flag is cleared once more, so only the stored "Not again" can hold back the prompt
  // at 84, another multiple of 21.
  matchState.askForRatingNotMoreThanOncePerSession = false;
  EXPECT_EQ(alertAt(84), "");
}

TEST_F(Prompts, AFacebookPlayersSharePromptOffersFacebookWhereItWorks) {
  using Buttons = std::vector<std::string>;
  G.screensPlayed = 25;
  // The prompt is called directly, without opening a match screen, so the buttons depend only on
  // the player and the device.
  tessaly::askForShare();
  advance(1);
  EXPECT_EQ(app().native().topAlertButtons(), (Buttons{"Yes via Device Share", "No"}));
  // Each prompt is answered before the next one, so the top alert read below is the new one.
  driver().answer("No");
  G.registration = 1;
  G.facebook_ID = "1234567";
  tessaly::askForShare();
  advance(1);
  EXPECT_EQ(app().native().topAlertButtons(), (Buttons{"Yes via Device Share", "No"}))
      << "a device without Facebook offers no Facebook share";
  driver().answer("No");
  // The player is already connected, so the device's Facebook service is the only change, and it
  // alone adds the middle button.
  tessaly::testing::useFacebook(app());
  tessaly::askForShare();
  advance(1);
  EXPECT_EQ(app().native().topAlertButtons(), (Buttons{"Yes via Device Share", "Yes via Facebook", "No"}));
}

TEST_F(Prompts, DeviceShareHandsOverPictureMessageAndLinkAndResumes) {
  useFakeShareSheet();
  EXPECT_EQ(alertAt(25), "Share with Friends");
  ASSERT_EQ(driver().answer("Yes via Device Share"), "");
  advance(1);
  ASSERT_EQ(sheet->shares.size(), 1u);
  EXPECT_EQ(sheet->shares[0].message, tessaly::kShareMessage);
  EXPECT_EQ(sheet->shares[0].link, "https://store.example/tessaly");
  // Answering the prompt does not restart the countdown: it stays paused until the share sheet
  // reports that it has closed.
  EXPECT_TRUE(matchState.pauseCountdownTimer);
  sheet->finish(false);  // leaving the sheet without sharing resumes like a share
  EXPECT_FALSE(matchState.pauseCountdownTimer);
}

TEST_F(Prompts, TheDesktopShareSheetCopiesToTheClipboardAndSaysSo) {
  // No prompt has paused the countdown here, so the test does it. Otherwise the last check would
  // hold even if nothing resumed it.
  matchState.pauseCountdownTimer = true;
  tessaly::doDeviceShare();
  advance(1);
  EXPECT_EQ(app().native().topAlertTitle(), "Copied to the Clipboard");
  // SDL hands over an allocated copy of the text, which the caller must release with SDL_free. The
  // message and the link are joined by a line break.
  char* copied = SDL_GetClipboardText();
  EXPECT_EQ(std::string(copied), std::string(tessaly::kShareMessage) + "\nhttps://store.example/tessaly");
  SDL_free(copied);
  driver().answer("OK");
  advance(1);
  EXPECT_FALSE(matchState.pauseCountdownTimer);
}

TEST_F(Prompts, FacebookShareOnThisDesktopSaysItIsNotAvailable) {
  matchState.pauseCountdownTimer = true;
  tessaly::fbShare();
  advance(1);
  // The player's yes is recorded even though no post can be made on this device.
  EXPECT_EQ(G.share.text(), "Yes");
  EXPECT_EQ(app().native().topAlertTitle(), "Facebook");
  driver().answer("OK");
  advance(1);
  EXPECT_FALSE(matchState.pauseCountdownTimer);
  EXPECT_FALSE(app().native().alertShowing()) << "no success alert without a post";
}

TEST_F(Prompts, TheTutorialListsTheRewardsOrTheRankingsAndFits) {
  // An unregistered player sees what connecting would bring, a registered one the rankings. The
  // second pass opens the pane again in the same run, so nothing of the first list may remain in
  // the dump.
  for (int registered : {0, 1}) {
    G.registration = registered;
    tessaly::openScreen("tutorialPane", {"Title"});
    advance(10);
    const std::string dump = driver().dumpJson().dump();
    EXPECT_EQ(dump.find("> 20 Gold") != std::string::npos, registered == 0);
    EXPECT_EQ(dump.find("> 7 Extra Lives") != std::string::npos, registered == 0);
    EXPECT_EQ(dump.find("move up in the rankings") != std::string::npos, registered == 1);
    const rt::Text* lastLabel = driver().find("LIVES");
    ASSERT_NE(lastLabel, nullptr);
    // The lowest label must end within the top 88 percent of the display, at 880 on one 1000 high.
    EXPECT_LE(lastLabel->contentBounds().yMax, 0.88f * display().height());
    EXPECT_TRUE(uiState.continue_B.present());
    EXPECT_EQ(matchState.cameToTutorialPaneFrom, "Title");
  }
}

// A tall, narrow phone runs out of width before height: the list of rewards still keeps each
// reward on its own indented line.
class PromptsOnATallPhone : public tessaly::testing::MatchTest {
 protected:
  PromptsOnATallPhone() : MatchTest(1080, 2340) {}
};

TEST_F(PromptsOnATallPhone, TheTutorialKeepsEachRewardOnItsLine) {
  G.registration = 0;
  tessaly::openScreen("tutorialPane", {"Title"});
  advance(10);
  // The cast gives null both for a missing node and for one that is not a text, so the one check
  // below covers both.
  const auto* rewards = dynamic_cast<const rt::Text*>(find("name:tutorialReward"));
  ASSERT_NE(rewards, nullptr);
  const auto& lines = rewards->layout().lines;
  // A reward that wrapped would add a line and push the later ones down, so both the count of six
  // and the place of the fourth line show that each reward kept its own.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_NE(lines[3].text.find("> Unlimited Navigation"), std::string::npos) << lines[3].text;
}

TEST_F(PromptsOnATallPhone, TheTutorialOfAConnectedPlayerWrapsItsSentenceAtTheFullSize) {
  // Opens the tutorial for this registration and returns the text size of its goal, or 0 if there
  // is none. A missing goal thus fails the checks below instead of passing as a small size.
  auto tutorialTextSize = [&](int registered) {
    G.registration = registered;
    tessaly::openScreen("tutorialPane", {"Title"});
    advance(10);
    const auto* goal = dynamic_cast<const rt::Text*>(find("name:tutorialGoal"));
    return goal ? goal->style().size : 0.0f;
  };
  const float withTheList = tutorialTextSize(0);
  ASSERT_GT(withTheList, 0);
  EXPECT_GE(tutorialTextSize(1), withTheList) << "a sentence in place of the list is no reason to shrink";
}

TEST_F(Prompts, SupportPromptFadesInAndNoContinuesToTheMatch) {
  // The prompt needs a store that sells; without one the screen is passed over, as the last test
  // shows.
  tessaly::testing::useSellingStore(app());
  G.supportUs = "MAYBE";
  // The screen to go on to must be named before the prompt opens. It is used once and is empty
  // again afterwards.
  screensState.goHereAfterSupportUsScreen = "matchScreen";
  tessaly::openScreen("supportUsScreen", {"levelUpScreen"});
  // A missing node gives -1, which matches neither the hidden 0 nor the full 1 expected below. The
  // group is read without a check, so this may be called only while the prompt is up.
  auto alphaOf = [&](const std::string& name) {
    for (const auto& node : screenGroups.G_supportUs.get()->children()) {
      if (node->name == name) return node->alpha;
    }
    return -1.0f;
  };
  // Just before the first line begins to fade in. At 1599 ms it is fully there while the fourth is
  // still hidden, so the lines come one after another.
  advance(499);
  EXPECT_EQ(alphaOf("supportLine1"), 0);
  advance(1100);
  EXPECT_EQ(alphaOf("supportLine1"), 1);
  EXPECT_EQ(alphaOf("supportLine4"), 0);
  advance(6900);  // 8499 ms after the call
  EXPECT_EQ(alphaOf("NoBar"), 0);
  // By 9599 ms the No bar has faded in fully, so the tap below falls on a button the player can
  // see.
  advance(1100);
  EXPECT_EQ(alphaOf("NoBar"), 1);
  ASSERT_EQ(driver().tap("No"), "");
  advance(800);
  EXPECT_EQ(G.supportUs.text(), "MAYBE") << "an earlier answer stays";
  EXPECT_TRUE(screenGroups.G_match.present());
  EXPECT_TRUE(screensState.goHereAfterSupportUsScreen.empty());
}

TEST_F(Prompts, WhereNothingCanBeBoughtTheSupportPromptIsPassedOver) {
  screensState.goHereAfterSupportUsScreen = "matchScreen";
  tessaly::openScreen("supportUsScreen", {"L_goHereAfterSpin"});
  // The prompt is checked early and the match only after 1600 ms in all: the prompt must not show
  // even on the way there.
  advance(600);
  EXPECT_FALSE(screenGroups.G_supportUs.present());
  EXPECT_EQ(driver().find("Will you consider buying in-game gold to support us?"), nullptr);
  advance(1000);
  EXPECT_TRUE(screenGroups.G_match.present());
  EXPECT_EQ(G.supportUs.text(), "") << "nothing was asked, so nothing was answered";
  // Passing over the prompt uses up the destination just as an answer does, so it cannot steer a
  // later visit.
  EXPECT_TRUE(screensState.goHereAfterSupportUsScreen.empty());
}

}  // namespace
