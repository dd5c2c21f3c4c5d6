// The ad, the intro, the terms, the connect screen and the e-mail screen, each opened on its
// own: the ad's close corner and note, the intro's blocked start and its fit on a small
// screen, the connect screen's repeat guard and its Facebook button only where Facebook is,
// and the e-mail field's life with its screen.
#include <gtest/gtest.h>

#include <ostream>

#include "audio/audio_state.h"
#include "base/base_state.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "runtime/input/touch.h"
#include "runtime/native/native.h"
#include "screens/ad_screen.h"
#include "screens/connect_screen.h"
#include "screens/screen_fixture.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "support/available_services.h"
#include "ui/ui_state.h"

namespace {

using tessaly::audioState;
using tessaly::baseState;
using tessaly::G;
using tessaly::layoutUnits;
using tessaly::processFlags;
using tessaly::screenGroups;
using tessaly::screensState;
using tessaly::uiState;

// Start-up screens at the fixture's usual size, with a store address for the ad to lead to and
// touches given as fractions of the layout.
class StartUpScreens : public tessaly::testing::ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    tessaly::settings().set("otherGameStoreAddress", "https://apps.zorvani.example/sorrelby");
  }
  // Fractions keep the touch at the same relative place whatever the layout measures: 0.5, 0.5 is
  // the centre. A failed ASSERT in here leaves only this helper. The test is marked as failed but
  // runs on.
  void releaseOnAd(double xFraction, double yFraction) {
    ASSERT_EQ(
        driver().tapXY(static_cast<float>(xFraction * layoutUnits.W), static_cast<float>(yFraction * layoutUnits.H)),
        "");
  }
};

TEST_F(StartUpScreens, TheAdClosesOnlyByItsTopRightCorner) {
  // The points close in on the corner's edges. Its left edge lies between 0.75 and 0.85 of the
  // width, and its lower edge between 0.07 and 0.10 of the height.
  struct Case {
    double x, y;
    bool closes;
  } cases[] = {{0.85, 0.05, true}, {0.85, 0.10, false}, {0.75, 0.05, false}, {0.99, 0.07, true}};
  for (const Case& c : cases) {
    EXPECT_EQ(tessaly::inAdCloseCorner(c.x * layoutUnits.W, c.y * layoutUnits.H), c.closes) << c.x << " " << c.y;
  }
  tessaly::adScreen();
  ASSERT_TRUE(screenGroups.G_ad);
  EXPECT_EQ(G.page.number(), 1);
  releaseOnAd(0.85, 0.05);
  advance(5);
  EXPECT_FALSE(screenGroups.G_ad);
  EXPECT_TRUE(screenGroups.G_intro);  // a new player goes on to the intro
  EXPECT_EQ(G.clickedAd.text(), "");
  // A plain call after the ad has been shown does nothing. Passing true, as the dismissed note's
  // test does, is the forced form.
  tessaly::adScreen();
  EXPECT_FALSE(screenGroups.G_ad) << "once per run unless forced";
}

struct ScreenSize {
  int width, height;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ScreenSize. Without it a failing case would show the parameter as raw bytes.
void PrintTo(const ScreenSize& size, std::ostream* os) { *os << size.width << "x" << size.height; }

// The size is needed by the base constructor, before any test body runs. GetParam() can be used
// there because GoogleTest sets the parameter before it builds the fixture.
class AdAtSize : public tessaly::testing::ScreenTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  AdAtSize() : ScreenTest(GetParam().width, GetParam().height) {}
};

// The ✕ is part of the picture (assets/art/ad.svg: a circle of radius 34 at 930, 70 on a
// 1000 x 1600 drawing), which is centred and narrower than a wide screen.
TEST_P(AdAtSize, TheDrawnCrossIsTheCloseCorner) {
  tessaly::adScreen();
  const rt::Bounds picture = named("ad")->contentBounds();
  // Turns a point of the 1000 x 1600 drawing into a point on the stage. With a picture 500 wide
  // starting at 20, x = 930 becomes 20 + 0.93 * 500 = 485.
  auto onPicture = [&](double x, double y) {
    return rt::Vec2{static_cast<float>(picture.xMin + x / 1000 * picture.width()),
                    static_cast<float>(picture.yMin + y / 1600 * picture.height())};
  };
  const rt::Bounds corner = named("adCloseCorner")->contentBounds();
  // Opposite corners of the square around the circle: 930 - 34 = 896 and 70 - 34 = 36, then 930 +
  // 34 = 964 and 70 + 34 = 104. If both lie in the close corner, which is a rectangle, so does the
  // whole cross.
  for (const rt::Vec2 edge : {onPicture(896, 36), onPicture(964, 104)}) {
    EXPECT_TRUE(corner.contains(edge)) << edge.x << " " << edge.y;
    EXPECT_TRUE(tessaly::inAdCloseCorner(edge.x, edge.y)) << edge.x << " " << edge.y;
  }
  const rt::Vec2 cross = onPicture(930, 70);
  ASSERT_EQ(driver().tapXY(cross.x, cross.y), "");
  // Long enough for the note to appear if the touch had counted as a click on the ad, since a
  // first click brings it up within 1100 ms.
  advance(1100);
  EXPECT_FALSE(screenGroups.G_ad);
  EXPECT_EQ(G.clickedAd.text(), "") << "closing is not a click on the ad";
  EXPECT_FALSE(app().native().alertShowing());
}

// Portrait and landscape, in 9:16 and 4:3 shapes, so the picture is tried with spare room at its
// sides as well as without.
INSTANTIATE_TEST_SUITE_P(Sizes, AdAtSize,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{1024, 768},
                                           ScreenSize{768, 1024}, ScreenSize{1920, 1080}),
                         [](const ::testing::TestParamInfo<ScreenSize>& size) {
                           // Test names may hold only letters, digits and underscores, so the size
                           // is joined with an x, as in 540x960.
                           return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

TEST_F(StartUpScreens, TheFirstTouchElsewhereRecordsItAndTheNoteLeadsToTheStore) {
  // With the terms already agreed to, the ad gives way to the title screen at the end. A new
  // player would go on to the intro.
  G.agreeToTerms = "yes";
  tessaly::adScreen();
  // Just below the close corner, so this counts as a touch on the ad itself.
  releaseOnAd(0.85, 0.10);
  EXPECT_EQ(G.clickedAd.text(), "YES");
  advance(500);
  EXPECT_FALSE(app().native().alertShowing());
  releaseOnAd(0.5, 0.5);  // a second touch while the first is handled is ignored
  // The note is still absent 500 ms after the first touch and must be up by 1100 ms.
  advance(600);
  ASSERT_EQ(app().native().topAlertTitle(), "Please Note");
  ASSERT_EQ(driver().answer("Okay"), "");
  advance(5);
  // Exactly one address also shows that the ignored second touch did not lead to a second opening.
  ASSERT_EQ(app().native().openedURLs.size(), 1u);
  EXPECT_EQ(app().native().openedURLs[0], "https://apps.zorvani.example/sorrelby");
  // The ad is still up when the store opens and leaves within the next 1100 ms.
  EXPECT_TRUE(screenGroups.G_ad);
  advance(1100);
  EXPECT_FALSE(screenGroups.G_ad);
  EXPECT_TRUE(screenGroups.G_title);
}

TEST_F(StartUpScreens, ANoteDismissedBySystemLeavesTheAdTouchable) {
  // With a click already on record the note comes up almost at once, without the wait that follows
  // a first click.
  G.clickedAd = "YES";
  tessaly::adScreen(true);
  releaseOnAd(0.5, 0.5);
  advance(5);
  ASSERT_EQ(app().native().topAlertTitle(), "Please Note");
  // Escape takes the note away without an answer, so the store must stay closed and the ad must
  // stay up.
  ASSERT_EQ(driver().key("Escape"), "");
  advance(5);
  EXPECT_TRUE(screenGroups.G_ad);
  EXPECT_TRUE(app().native().openedURLs.empty());
  // The ad ignores touches while it handles one. A dismissal has to end that state, or this touch
  // would bring no second note.
  releaseOnAd(0.5, 0.5);
  advance(5);
  EXPECT_EQ(app().native().topAlertTitle(), "Please Note");
}

TEST_F(StartUpScreens, TheIntroBlocksButtonsForThreeSecondsThenOffersContinue) {
  // Opened straight through the registry, because the fixture's open() also lets time pass and
  // would use up part of the three seconds measured here.
  tessaly::openScreen("gameIntro");
  EXPECT_EQ(baseState.transitionInStatus, "inProcess");
  EXPECT_EQ(G.page.number(), 2);
  // The two steps stand on either side of the limit: at 2990 ms buttons are still blocked, at 3010
  // ms they are free.
  advance(2990);
  EXPECT_EQ(baseState.transitionInStatus, "inProcess");
  EXPECT_FALSE(uiState.continue_B);
  advance(20);
  EXPECT_TRUE(baseState.transitionInStatus.empty());
  EXPECT_TRUE(uiState.continue_B);
  EXPECT_EQ(audioState.currentMusic, audioState.readBibleMusic);
  EXPECT_NE(driver().find("Matthew 6:19-21 (WEB)"), nullptr);
}

// A stage so small that the passage cannot keep its normal size and still leave room for its
// reference.
class SmallScreenIntro : public tessaly::testing::ScreenTest {
 protected:
  SmallScreenIntro() : ScreenTest(300, 340) {}
};

TEST_F(SmallScreenIntro, ThePassageShrinksUntilItsReferenceEndsAboveEightyPercent) {
  tessaly::openScreen("gameIntro");
  const rt::Node* reference = named("introReference");
  ASSERT_NE(reference, nullptr);
  EXPECT_LE(reference->contentBounds().yMax, 0.8 * layoutUnits.H);
  const auto* passage = static_cast<const rt::Text*>(named("introPassage"));
  // 1.25 times the main font size is the passage's full size. Strictly less shows that the text
  // really was made smaller and did not simply happen to fit.
  EXPECT_LT(passage->style().size, 1.25 * layoutUnits.mainFontSize);
}

TEST_F(StartUpScreens, TheTermsAcceptOnceAndLeadToTheConnectScreen) {
  tessaly::openScreen("disclaimerScreen");
  advance(600);
  const rt::Node* link = named("termsLink");
  ASSERT_NE(link, nullptr);
  EXPECT_LT(link->contentBounds().yMax, 0.885 * layoutUnits.H);
  EXPECT_LT(link->contentBounds().yMax, named("Accept")->contentBounds().yMin);
  ASSERT_EQ(driver().tap("Accept"), "");
  // The agreement and the page number change with the tap itself, while the connect screen is only
  // looked for after the change of screens.
  EXPECT_EQ(G.agreeToTerms.text(), "yes");
  EXPECT_EQ(G.page.number(), 5);
  advance(600);
  EXPECT_TRUE(screenGroups.G_connect);
}

TEST_F(StartUpScreens, TwoConnectCallsASecondApartBuildTheScreenOnce) {
  tessaly::connectScreen("first");
  // Marks the group that was built first. A rebuilt group would carry its usual name, G_connect,
  // so the name tells whether a later call built the screen again.
  screenGroups.G_connect.get()->name = "built first";
  advance(1000);
  tessaly::connectScreen("second");
  EXPECT_EQ(screenGroups.G_connect.get()->name, "built first");
  advance(600);
  // This call comes 1600 ms after the build but only 600 ms after the ignored one. It has to
  // build, so an ignored call must not start the guard's wait again.
  tessaly::connectScreen("third");
  EXPECT_EQ(screenGroups.G_connect.get()->name, "G_connect");
}

TEST_F(StartUpScreens, FacebookIsOfferedOnlyWhereALoginCanWorkAndLaterLeadsHome) {
  // This desktop has no Facebook: the benefits reach down to the e-mail button.
  tessaly::openScreen("connectScreen");
  advance(600);
  EXPECT_EQ(driver().find("Connect via Facebook"), nullptr);
  // Stops here if the button is missing, because the next line reads its bounds.
  ASSERT_NE(driver().find("Connect via Email"), nullptr);
  EXPECT_LT(named("benefits")->contentBounds().yMax, driver().find("Connect via Email")->contentBounds().yMin);
  ASSERT_EQ(driver().tap("Later"), "");
  advance(600);
  EXPECT_TRUE(screenGroups.G_title);
  EXPECT_FALSE(screenGroups.G_connect);

  // Where Facebook is, its button stands above the e-mail one and starts a login.
  rt::FakeFacebook& facebook = tessaly::testing::useFacebook(app());
  advance(1000);  // past the screen's repeat guard
  tessaly::openScreen("connectScreen");
  advance(600);
  const rt::Node* button = driver().find("Connect via Facebook");
  ASSERT_NE(button, nullptr);
  EXPECT_LT(button->contentBounds().yMax, driver().find("Connect via Email")->contentBounds().yMin);
  EXPECT_LT(named("benefits")->contentBounds().yMax, button->contentBounds().yMin);
  ASSERT_EQ(driver().tap("Connect via Facebook"), "");
  // The login is asked for within the tap, with no time passing, and the attempt is counted along
  // with it.
  EXPECT_EQ(facebook.count("login"), 1);
  EXPECT_EQ(G.fbLoginAttempts.number(), 1);
  // Plays the part of a player who backs out of the login: the button must be enabled again at
  // once, and the title screen follows.
  facebook.send({.kind = rt::FacebookEvent::Kind::Session, .phase = "loginCancelled"});
  EXPECT_TRUE(screensState.hilightFB_D.get()->enabled);  // usable again
  advance(600);
  EXPECT_TRUE(screenGroups.G_title);
}

TEST_F(StartUpScreens, TheEmailFieldComesAndGoesWithItsScreen) {
  // Set before the screen opens, because the field is expected to start out with the stored name.
  G.firstName = "Ruth";
  tessaly::openScreen("emailRegistrationScreen");
  advance(600);
  // Kept beyond the closing of the screen, so that the field can be asked afterwards whether it
  // was removed.
  auto field = app().native().keyboardFocus();
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field->text(), "Ruth");  // a stored value is offered again
  EXPECT_EQ(field->maxLength(), 100u);
  ASSERT_EQ(tapNamed("closeButton"), "");
  advance(600);
  EXPECT_TRUE(field->removed());
  EXPECT_EQ(app().native().keyboardFocus(), nullptr);
  EXPECT_TRUE(screenGroups.G_title);
}

}  // namespace
