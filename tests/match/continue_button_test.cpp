// The continue button on each screen it stands on, the two link buttons of the progress screen,
// and the end of the whole Bible.
#include "match/continue_button.h"

#include <gtest/gtest.h>

#include "audio/audio_state.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/settings.h"
#include "bible/book_data.h"
#include "economy/top_bar.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "runtime/display/display.h"
#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/verse_text.h"
#include "ui/ui_state.h"

namespace {

using tessaly::audioState;
using tessaly::G;
using tessaly::layoutUnits;
using tessaly::matchState;
using tessaly::P;
using tessaly::screenGroups;
using tessaly::uiState;
using tessaly::testing::shown;

// Puts a bare group into a screen's global field, lets the game place its continue button there,
// presses it by position and reads from the trace log which screen opened. The player's record G,
// the passed verses P and the settings decide where a press leads, so tests set them before the
// press. The group must be stored before the button is made, and the clock stepped after a press,
// because screens open and change over time.
class ContinueButton : public tessaly::testing::MatchTest {
 protected:
  void TearDown() override {
    // The address one test sets must not carry over into the next.
    tessaly::settings().set("knowGodAddress", "");
    MatchTest::TearDown();
  }
  // A bare group standing in for a screen that a later part of the game builds.
  rt::Group& screen(tessaly::GroupRef& field, const char* name) {
    auto group = display().newGroup();
    group->name = name;
    // Stored before returning, because the local handle ends here and the caller gets only a plain
    // reference.
    field = group;
    return *group;
  }
  void continueOn(tessaly::GroupRef& field, const char* name) {
    screen(field, name);
    tessaly::displayAndManageContinueButton(name, field);
  }
  void tapNode(const rt::Node* node) {
    // A fatal assertion leaves only this helper, so the calling test runs on after a missing node.
    ASSERT_NE(node, nullptr);
    const rt::Bounds b = node->contentBounds();
    EXPECT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
  }
  void pressContinue() { tapNode(uiState.continue_B.get()); }
  // Searches depth first in child order and returns the first match, or null. A group's own name
  // is compared before its contents, but the group passed in is not compared itself.
  static const rt::Node* named(const rt::Group& group, const std::string& name) {
    for (const auto& child : group.children()) {
      if (child->name == name) return child.get();
      if (child->kind() == rt::NodeKind::Group) {
        if (const rt::Node* found = named(static_cast<const rt::Group&>(*child), name)) return found;
      }
    }
    return nullptr;
  }
  const rt::Node* onStage(const std::string& name) { return named(display().stage(), name); }
};

TEST_F(ContinueButton, ItTakesOnePressAndLeadsOnByTheScreenItStandsOn) {
  // Where it leads: a screen that is up afterwards, or (for screens still being built) its log line.
  struct Case {
    tessaly::GroupRef* field;
    const char* name;
    const char* opens;
  } cases[] = {
      {&screenGroups.G_intro, "G_intro", "disclaimerScreen"},
      {&screenGroups.G_tutorial, "G_tutorial", "titleScreen"},
      {&screenGroups.G_progress, "G_progress", "fullProgressScreen"},
      {&screenGroups.G_fullProgress, "G_fullProgress", "matchScreen"},
  };
  // An unregistered player would get the offer to connect on the progress screen, and its alert
  // would stand in the way of the next screen.
  G.registration = 1;
  for (const Case& c : cases) {
    continueOn(*c.field, c.name);
    // The log keeps growing through all cases, so each one is judged by the increase and not by
    // the total.
    const int before = traced("screen", c.opens);
    // Keeps hold of the pressed button, since uiState.continue_B may already belong to the next
    // screen by the time it is checked.
    const rt::Ref<rt::Node> pressed = uiState.continue_B;
    pressContinue();
    advance(5);
    EXPECT_EQ(traced("screen", c.opens), before + 1) << c.name;
    // The screen it led to may have put up its own button; the one pressed stays spent.
    if (pressed) {
      EXPECT_FALSE(pressed.get()->enabled) << c.name;
      tapNode(pressed.get());
    }
    advance(5);
    EXPECT_EQ(traced("screen", c.opens), before + 1) << c.name;
    advance(1000);  // any screen change it started is over
  }
  EXPECT_EQ(traced("page", "3"), 1);
}

TEST_F(ContinueButton, TheFullProgressViewOpensTheLevelUpScreenWhenALevelIsDue) {
  struct Case {
    int screens, level;
    const char* opens;
  } cases[] = {{6, 1, "levelUpScreen 2"}, {6, 2, "matchScreen"}, {9, 1, "levelUpScreen 2"}, {9, 2, "levelUpScreen 3"}};
  tessaly::displayIcons();  // the level icon is on screen
  // Levels are gained one at a time: with 9 screens played, a player at level 1 is led to level 2,
  // not 3, and one at level 2 to level 3. With 6 screens, level 2 is already enough and the match
  // opens.
  for (const Case& c : cases) {
    G.screensPlayed = c.screens;
    G.level = c.level;
    continueOn(screenGroups.G_fullProgress, "G_fullProgress");
    const int before = traced("screen", c.opens);
    pressContinue();
    advance(2);
    EXPECT_EQ(traced("screen", c.opens), before + 1) << c.screens << " " << c.level;
    // Lets the screen change finish before the next case puts up a new button.
    advance(2000);
  }
}

TEST_F(ContinueButton, AnUnregisteredPlayerIsOfferedTheSuperPackageAfterATimeOut) {
  G.registration = 0;
  G.screensPlayed = 8;  // an offer count (3n + 2) at which the match brings no share prompt
  continueOn(screenGroups.G_progress, "G_progress");
  pressContinue();
  // The offer is up as soon as the button is pressed, without a step of the clock. "No" leads on
  // to the full progress view as usual, "Yes" to the connect screen.
  EXPECT_EQ(app().native().topAlertTitle(), "Connect and Get Super Package");
  EXPECT_EQ(driver().answer("No"), "");
  advance(5);
  EXPECT_EQ(traced("screen", "fullProgressScreen"), 1);
  advance(1000);

  continueOn(screenGroups.G_progress, "G_progress");
  pressContinue();
  EXPECT_EQ(driver().answer("Yes"), "");
  advance(5);
  EXPECT_EQ(traced("screen", "connectScreen"), 1);
}

TEST_F(ContinueButton, UnlockedNavigationIsCongratulatedOnceAndOffersTheBible) {
  G.bibleNavigationUnlocked = 1;
  continueOn(screenGroups.G_progress, "G_progress");
  EXPECT_EQ(app().native().topAlertTitle(), "Congratulations!");
  // Moves from 1 to 2 when the button goes up, before the alert is answered. That is why the
  // second screen below shows the Bible button without the message.
  EXPECT_EQ(G.bibleNavigationUnlocked.number(), 2);
  ASSERT_NE(onStage("bibleNavigationButton"), nullptr);
  // Four slots: the Bible in the second, continue in the third.
  EXPECT_LT(onStage("bibleNavigationButton")->contentBounds().xMax, shown(uiState.continue_B).contentBounds().xMin);
  EXPECT_GT(shown(uiState.continue_B).contentBounds().xMin, layoutUnits.MW);
  EXPECT_EQ(driver().answer("Okay"), "");
  advance(5);
  // The first screen goes before the second is built, so its Bible button cannot be mistaken for
  // the new one.
  screenGroups.G_progress.remove();
  continueOn(screenGroups.G_fullProgress, "G_fullProgress");
  EXPECT_FALSE(app().native().alertShowing());
  EXPECT_NE(onStage("bibleNavigationButton"), nullptr);
}

TEST_F(ContinueButton, ALinkPageIsRememberedOnceOpened) {
  tessaly::settings().set("knowGodAddress", "https://example.org/know-god");
  continueOn(screenGroups.G_progress, "G_progress");
  const rt::Node* knowGod = named(shown(screenGroups.G_progress), "knowgod.png");
  ASSERT_NE(knowGod, nullptr);
  tapNode(knowGod);
  EXPECT_EQ(G.clickedKnowGod.text(), "YES");
  advance(999);
  // A reference, so the later checks see pages opened after this line.
  const auto& opened = app().native().openedURLs;
  EXPECT_TRUE(opened.empty());
  EXPECT_EQ(traced("accessDB", "updateMainGameVariables"), 1);
  // Completes 1000 ms since the tap: the first opening is delayed, and the record's update has
  // been logged before the page opens.
  advance(1);
  EXPECT_EQ(opened, (std::vector<std::string>{"https://example.org/know-god"}));
  // clickedKnowGod is already "YES", so the page opens without a step of the clock and the list
  // holds the address twice.
  tapNode(knowGod);  // later taps open the page at once
  EXPECT_EQ(opened, (std::vector<std::string>(2, "https://example.org/know-god")));
}

TEST_F(ContinueButton, InAutomationItPressesItself) {
  tessaly::processFlags.automationMode = true;
  // Registered, because nobody would answer the offer to connect while the game plays itself.
  G.registration = 1;
  continueOn(screenGroups.G_progress, "G_progress");
  // The two steps, 2499 and 2, bracket the moment at 2500 ms when the button presses itself.
  advance(2499);
  EXPECT_EQ(traced("screen", "fullProgressScreen"), 0);
  advance(2);
  EXPECT_EQ(traced("screen", "fullProgressScreen"), 1);
}

TEST_F(ContinueButton, TheWholeBibleFinishedEndsInGameOverAndAPlayAgainPane) {
  // Marks each verse of all 66 books as passed; the size check below stops the test early if the
  // list is not complete, as the ending depends on it.
  for (int book = 1; book <= 66; ++book) {
    for (int chapter = 1; chapter <= tessaly::chaptersInBook(book); ++chapter) {
      for (int verse = 1; verse <= tessaly::versesInChapter(book, chapter); ++verse) {
        P.add(tessaly::verseText(book, chapter, verse));
      }
    }
  }
  ASSERT_EQ(P.size(), 31102u);
  G.accuracy = 91.5;
  // Lower than the accuracy just reached, so finishing must raise the best to 91.5, and the
  // invitation must quote the new value.
  G.bestFinishedAccuracy = 88;
  rt::Group& progress = screen(screenGroups.G_progress, "G_progress");
  auto title =
      display().newText(&progress, "Progress", static_cast<float>(layoutUnits.MW), static_cast<float>(layoutUnits.H10),
                        {layoutUnits.fonts[2], static_cast<float>(layoutUnits.mainFontSize)});
  // The ending finds the title through this field and rewrites it, so it has to be set before the
  // press.
  audioState.progressTitle_D = title;
  tessaly::displayAndManageContinueButton("G_progress", screenGroups.G_progress);
  pressContinue();

  EXPECT_EQ(title->text(), "Game Over!");
  // The title starts at H and has moved up to H10 by the last check, 11,700 ms after the press.
  EXPECT_EQ(title->y, static_cast<float>(layoutUnits.H));
  EXPECT_EQ(G.bestFinishedAccuracy.number(), 91.5);
  EXPECT_FALSE(matchState.G_continue);
  EXPECT_EQ(audioState.crowdCounter, 1);
  advance(1700);
  EXPECT_EQ(audioState.crowdCounter, 2);
  advance(2000);
  EXPECT_EQ(audioState.crowdCounter, 1);
  EXPECT_EQ(traced("accessDB", "getBestFinishedAccuracy"), 1);
  advance(8000);
  EXPECT_FLOAT_EQ(title->y, static_cast<float>(layoutUnits.H10));
  rt::Text* invitation = driver().find("Play from the Start Again and Try to Beat Your Best Accuracy of 91.5%!");
  ASSERT_NE(invitation, nullptr);
  EXPECT_LT(invitation->contentBounds().yMax, layoutUnits.H);
  writeShot("game-over.png");
  tapNode(invitation);
  EXPECT_EQ(traced("screen", "startGameOver"), 1);
  // Starting again also clears the finished screen, not only opens the new one.
  EXPECT_FALSE(screenGroups.G_progress);
}

}  // namespace
