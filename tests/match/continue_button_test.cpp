// The continue button on each screen it stands on, the two link buttons of the progress screen,
// and the end of the whole Bible.
#include "match/continue_button.h"

#include <gtest/gtest.h>

#include "base/settings.h"
#include "base/variables.h"
#include "bible/book_data.h"
#include "economy/top_bar.h"
#include "match/match_fixture.h"
#include "runtime/display/display.h"
#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/verse_text.h"

namespace {

using tessaly::G;
using tessaly::P;
using tessaly::V;
using tessaly::testing::shown;

class ContinueButton : public tessaly::testing::MatchTest {
 protected:
  void TearDown() override {
    tessaly::settings().set("knowGodAddress", "");
    MatchTest::TearDown();
  }
  // A bare group standing in for a screen that a later part of the game builds.
  rt::Group& screen(tessaly::GroupRef& field, const char* name) {
    auto group = display().newGroup();
    group->name = name;
    field = group;
    return *group;
  }
  void continueOn(tessaly::GroupRef& field, const char* name) {
    screen(field, name);
    tessaly::displayAndManageContinueButton(name, field);
  }
  void tapNode(const rt::Node* node) {
    ASSERT_NE(node, nullptr);
    const rt::Bounds b = node->contentBounds();
    EXPECT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
  }
  void pressContinue() { tapNode(V.continue_B.get()); }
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
  struct Case {
    tessaly::GroupRef* field;
    const char* name;
    const char* logged;        // a screen still to come, known by its stand-in's line
    tessaly::GroupRef* opens;  // otherwise the screen that opens
  } cases[] = {
      {&V.G_intro, "G_intro", "disclaimerScreen (not built yet)", nullptr},
      {&V.G_tutorial, "G_tutorial", "titleScreen (not built yet)", nullptr},
      {&V.G_progress, "G_progress", nullptr, &V.G_fullProgress},
      {&V.G_fullProgress, "G_fullProgress", nullptr, &V.G_match},
  };
  G.registration = 1;
  for (const Case& c : cases) {
    continueOn(*c.field, c.name);
    if (c.opens) c.opens->remove();
    const int before = c.logged ? countLogged('T', c.logged) : 0;
    const rt::Ref<rt::Node> pressed = V.continue_B;
    pressContinue();
    advance(5);
    const rt::Group* opened = c.opens ? c.opens->get() : nullptr;
    if (c.logged) {
      EXPECT_EQ(countLogged('T', c.logged), before + 1) << c.name;
    } else {
      EXPECT_NE(opened, nullptr) << c.name;
    }
    // The screen it led to may have put up its own button; the one pressed stays spent.
    if (pressed) {
      EXPECT_FALSE(pressed.get()->enabled) << c.name;
      tapNode(pressed.get());
    }
    advance(5);
    if (c.logged) {
      EXPECT_EQ(countLogged('T', c.logged), before + 1) << c.name;
    } else {
      EXPECT_EQ(c.opens->get(), opened) << c.name << " opened again";
    }
    advance(1000);  // any screen change it started is over
  }
  EXPECT_EQ(countLogged('D', "reportPage 3 (not built yet)"), 1);
}

TEST_F(ContinueButton, TheFullProgressViewOpensTheLevelUpScreenWhenALevelIsDue) {
  struct Case {
    int screens, level;
    const char* shows;  // the level-up screen's level, or none: the next match
  } cases[] = {{6, 1, "Level 2"}, {6, 2, nullptr}, {9, 1, "Level 3"}};
  tessaly::displayIcons();  // the level icon is on screen
  for (const Case& c : cases) {
    G.screensPlayed = c.screens;
    G.level = c.level;
    V.G_levelUp.remove();
    V.G_match.remove();
    continueOn(V.G_fullProgress, "G_fullProgress");
    pressContinue();
    advance(2);
    if (c.shows) {
      ASSERT_TRUE(V.G_levelUp) << c.screens << " " << c.level;
      const auto* level = dynamic_cast<const rt::Text*>(named(shown(V.G_levelUp), "newLevel"));
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(level->text(), c.shows);
    } else {
      EXPECT_FALSE(V.G_levelUp) << c.screens << " " << c.level;
      EXPECT_TRUE(V.G_match) << c.screens << " " << c.level;
    }
    advance(2000);
  }
}

TEST_F(ContinueButton, AnUnregisteredPlayerIsOfferedTheSuperPackageAfterATimeOut) {
  G.registration = 0;
  G.screensPlayed = 5;
  continueOn(V.G_progress, "G_progress");
  pressContinue();
  EXPECT_EQ(app().native().topAlertTitle(), "Connect and Get Super Package");
  EXPECT_EQ(driver().answer("No"), "");
  advance(5);
  EXPECT_TRUE(V.G_fullProgress);
  advance(1000);

  continueOn(V.G_progress, "G_progress");
  pressContinue();
  EXPECT_EQ(driver().answer("Yes"), "");
  advance(5);
  EXPECT_EQ(countLogged('T', "connectScreen (not built yet)"), 1);
}

TEST_F(ContinueButton, UnlockedNavigationIsCongratulatedOnceAndOffersTheBible) {
  G.bibleNavigationUnlocked = 1;
  continueOn(V.G_progress, "G_progress");
  EXPECT_EQ(app().native().topAlertTitle(), "Congratulations!");
  EXPECT_EQ(G.bibleNavigationUnlocked.number(), 2);
  ASSERT_NE(onStage("bibleNavigationButton"), nullptr);
  // Four slots: the Bible in the second, continue in the third.
  EXPECT_LT(onStage("bibleNavigationButton")->contentBounds().xMax, shown(V.continue_B).contentBounds().xMin);
  EXPECT_GT(shown(V.continue_B).contentBounds().xMin, V.MW);
  EXPECT_EQ(driver().answer("Okay"), "");
  advance(5);
  V.G_progress.remove();
  continueOn(V.G_fullProgress, "G_fullProgress");
  EXPECT_FALSE(app().native().alertShowing());
  EXPECT_NE(onStage("bibleNavigationButton"), nullptr);
}

TEST_F(ContinueButton, ALinkPageIsRememberedOnceOpened) {
  tessaly::settings().set("knowGodAddress", "https://example.org/know-god");
  continueOn(V.G_progress, "G_progress");
  const rt::Node* knowGod = named(shown(V.G_progress), "knowgod.png");
  ASSERT_NE(knowGod, nullptr);
  tapNode(knowGod);
  EXPECT_EQ(G.clickedKnowGod.text(), "YES");
  advance(999);
  EXPECT_EQ(countLogged('T', "gotoURL https://example.org/know-god"), 0);
  EXPECT_EQ(countLogged('D', "Access DB Command:updateMainGameVariables"), 1);
  advance(1);
  EXPECT_EQ(countLogged('T', "gotoURL https://example.org/know-god"), 1);
  tapNode(knowGod);  // later taps open the page at once
  EXPECT_EQ(countLogged('T', "gotoURL https://example.org/know-god"), 2);
}

TEST_F(ContinueButton, InAutomationItPressesItself) {
  tessaly::processFlags.automationMode = true;
  G.registration = 1;
  continueOn(V.G_progress, "G_progress");
  advance(2499);
  EXPECT_FALSE(V.G_fullProgress);
  advance(2);
  EXPECT_TRUE(V.G_fullProgress);
}

TEST_F(ContinueButton, TheWholeBibleFinishedEndsInGameOverAndAPlayAgainPane) {
  for (int book = 1; book <= 66; ++book) {
    for (int chapter = 1; chapter <= tessaly::chaptersInBook(book); ++chapter) {
      for (int verse = 1; verse <= tessaly::versesInChapter(book, chapter); ++verse) {
        P.add(tessaly::verseText(book, chapter, verse));
      }
    }
  }
  ASSERT_EQ(P.size(), 31102u);
  G.accuracy = 91.5;
  G.bestFinishedAccuracy = 88;
  rt::Group& progress = screen(V.G_progress, "G_progress");
  auto title = display().newText(&progress, "Progress", static_cast<float>(V.MW), static_cast<float>(V.H10),
                                 {V.fonts[2], static_cast<float>(V.mainFontSize)});
  V.progressTitle_D = title;
  tessaly::displayAndManageContinueButton("G_progress", V.G_progress);
  pressContinue();

  EXPECT_EQ(title->text(), "Game Over!");
  EXPECT_EQ(title->y, static_cast<float>(V.H));
  EXPECT_EQ(G.bestFinishedAccuracy.number(), 91.5);
  EXPECT_FALSE(V.G_continue);
  EXPECT_EQ(V.crowdCounter, 1);
  advance(1700);
  EXPECT_EQ(V.crowdCounter, 2);
  advance(2000);
  EXPECT_EQ(V.crowdCounter, 1);
  EXPECT_EQ(countLogged('D', "Access DB Command:getBestFinishedAccuracy"), 1);
  advance(8000);
  EXPECT_FLOAT_EQ(title->y, static_cast<float>(V.H10));
  rt::Text* invitation = driver().find("Play from the Start Again and Try to Beat Your Best Accuracy of 91.5%!");
  ASSERT_NE(invitation, nullptr);
  EXPECT_LT(invitation->contentBounds().yMax, V.H);
  writeShot("game-over.png");
  G.goldCoins = 20;
  G.lives = 4;
  tapNode(invitation);
  // A new pass through the Bible: the record starts over but for the lives, and gold is raised to 50.
  EXPECT_EQ(G.score.number(), 0);
  EXPECT_EQ(G.level.number(), 1);
  EXPECT_EQ(G.accuracy.number(), 0);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 0);
  EXPECT_EQ(G.goldCoins.number(), 50);
  EXPECT_EQ(G.lives.number(), 4);
  EXPECT_FALSE(V.G_progress);
}

}  // namespace
