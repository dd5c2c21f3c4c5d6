// The book, chapter and verse pickers: grid sizes, stars, one tap per picker, Psalm 119's second
// page, and every book's last verse in both translations reaching a match at that verse.
#include <gtest/gtest.h>

#include <string>

#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "bible/book_data.h"
#include "economy/economy_state.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "runtime/display/display.h"
#include "screens/bible_pickers.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "ui/ui_state.h"

namespace {

using tessaly::economyState;
using tessaly::G;
using tessaly::matchState;
using tessaly::P;
using tessaly::screenGroups;
using tessaly::screensState;
using tessaly::uiState;

// The helpers find display nodes by name in the live screen groups, so these tests depend on the
// names the pickers give their nodes: "book19", "tile119", "goldStar" and "versePageBar".
class BibleNavigation : public tessaly::testing::MatchTest {
 protected:
  // The tile of `group` with this name, or null.
  static rt::Node* child(const tessaly::GroupRef& group, const std::string& name) {
    const rt::Group* g = group.get();
    if (!g) return nullptr;
    for (const auto& node : g->children()) {
      // A child already marked removed counts as absent, so a test that expects null also passes
      // while such a node is still listed.
      if (node->name == name && !node->removed()) return node.get();
    }
    return nullptr;
  }
  // Counts direct children whose name begins with `prefix`: rfind from position 0 can match only
  // at the start, so "book" counts "book1" to "book66". A group that is not up gives 0.
  static int count(const tessaly::GroupRef& group, const std::string& prefix) {
    int n = 0;
    if (const rt::Group* g = group.get()) {
      for (const auto& node : g->children()) n += node->name.rfind(prefix, 0) == 0 ? 1 : 0;
    }
    return n;
  }
  static int stars(const tessaly::GroupRef& group) { return count(group, "goldStar"); }
  void tapNode(rt::Node* node) {
    ASSERT_NE(node, nullptr);
    // The tap goes to the middle of the node's bounds through the driver, as a finger would, and
    // an empty string back means it landed. The ASSERT above leaves only this helper, so after a
    // missing node the calling test still runs on.
    const rt::Bounds b = node->contentBounds();
    EXPECT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
  }
  void tapTile(const tessaly::GroupRef& group, const std::string& name) {
    tapNode(child(group, name));
    // The wait lets the next picker come up before a test looks for its tiles.
    advance(600);
  }
  void openBooks() {
    tessaly::openScreen("navigateBibleScreen");
    advance(600);
  }
};

TEST(PickerGrid, SizeFollowsTheNumberOfItems) {
  struct Case {
    int items, columns, rows;
  };
  // The cases stand on both sides of each step: 24 items just fill 4 by 6, 25 need 6 by 9, which
  // holds 54; 55 go to 8 by 12, which holds 96; 97 go to 10 by 15, which holds 150.
  for (const Case c : {Case{1, 4, 6}, Case{4, 4, 6}, Case{24, 4, 6}, Case{25, 6, 9}, Case{50, 6, 9}, Case{54, 6, 9},
                       Case{55, 8, 12}, Case{66, 8, 12}, Case{96, 8, 12}, Case{97, 10, 15}, Case{150, 10, 15}}) {
    const auto grid = tessaly::pickerGridFor(c.items);
    EXPECT_EQ(grid.columns, c.columns) << c.items;
    EXPECT_EQ(grid.rows, c.rows) << c.items;
  }
}

TEST_F(BibleNavigation, TheBookPickerShowsAllBooksInOrder) {
  openBooks();
  EXPECT_EQ(count(screenGroups.G_navigateBible, "book"), 66);
  const rt::Bounds genesis = child(screenGroups.G_navigateBible, "book1")->contentBounds();
  const rt::Bounds exodus = child(screenGroups.G_navigateBible, "book2")->contentBounds();
  const rt::Bounds judges = child(screenGroups.G_navigateBible, "book7")->contentBounds();
  // Book 2 stands to the right of book 1, and book 7 wholly below it, so a row holds at most six
  // books. This is not the eight columns that pickerGridFor gives for 66 items.
  EXPECT_LT(genesis.xMax, exodus.xMin);
  EXPECT_LT(genesis.yMax, judges.yMin);
  EXPECT_LE(child(screenGroups.G_navigateBible, "book66")->contentBounds().yMax, display().height());
}

TEST_F(BibleNavigation, ChapterTilesFollowTheBook) {
  struct Case {
    int book, tiles, columns;
  };
  // The tile counts are the books' chapter counts, and the columns follow the same steps as
  // pickerGridFor: 4 tiles give 4 columns, 50 give 6, 66 give 8 and 150 give 10.
  for (const Case c : {Case{1, 50, 6}, Case{8, 4, 4}, Case{19, 150, 10}, Case{23, 66, 8}}) {
    tessaly::openScreen("chooseChapter", {std::to_string(c.book)});
    advance(600);
    EXPECT_EQ(count(screenGroups.G_navigateChapter, "tile"), c.tiles) << c.book;
    EXPECT_EQ(screensState.chooserLeftRight, c.columns) << c.book;
  }
}

TEST_F(BibleNavigation, AStarMarksACompletedChapterOnly) {
  // Progress entries read book:chapter:verse. Psalm 117 is complete with its two verses, while
  // Psalm 118 has one verse done.
  P.add("19:117:1");
  P.add("19:117:2");
  P.add("19:118:1");
  tessaly::openScreen("chooseChapter", {"19"});
  advance(600);
  EXPECT_EQ(stars(screenGroups.G_navigateChapter), 1);  // Psalm 117 (2 verses) only; 118 lacks 28 verses
  tessaly::openScreen("chooseVerse", {"19", "118"});
  advance(600);
  // In the verse picker a star stands for a single verse, so the one completed verse of Psalm 118
  // shows here although its chapter earned no star.
  EXPECT_EQ(stars(screenGroups.G_navigateVerse), 1);
}

TEST_F(BibleNavigation, OnlyTheFirstTapOfAPickerCounts) {
  openBooks();
  tapNode(child(screenGroups.G_navigateBible, "book19"));
  // No time passes between the two taps, so the tile of book 20 is still there and the tap on it
  // lands. It must still leave the choice at book 19.
  tapNode(child(screenGroups.G_navigateBible, "book20"));
  advance(600);
  EXPECT_EQ(screensState.chosenBook, 19);
  EXPECT_EQ(count(screenGroups.G_navigateChapter, "tile"), 150);
}

TEST_F(BibleNavigation, Psalm119PastVerse150IsReachedOnASecondPage) {
  openBooks();
  tapTile(screenGroups.G_navigateBible, "book19");
  tapTile(screenGroups.G_navigateChapter, "tile119");
  // A page holds at most 150 tiles, the largest grid. Psalm 119 has 176 verses, so the second page
  // shows the other 26, numbered on from 151 and not from 1. The page bar's name does not begin
  // with "tile", so it stays out of the count.
  EXPECT_EQ(count(screenGroups.G_navigateVerse, "tile"), 150);
  EXPECT_EQ(child(screenGroups.G_navigateVerse, "tile151"), nullptr);
  tapTile(screenGroups.G_navigateVerse, "versePageBar");
  EXPECT_EQ(count(screenGroups.G_navigateVerse, "tile"), 26);
  EXPECT_EQ(child(screenGroups.G_navigateVerse, "tile150"), nullptr);
  EXPECT_NE(child(screenGroups.G_navigateVerse, "tile176"), nullptr);
  tapTile(screenGroups.G_navigateVerse, "tile160");
  advance(1000);
  EXPECT_EQ(G.bookNumber.number(), 19);
  EXPECT_EQ(G.chapter.number(), 119);
  EXPECT_EQ(G.verse.number(), 160);
  EXPECT_TRUE(screenGroups.G_match.present());
  EXPECT_FALSE(screenGroups.G_navigateVerse.present());
  // Only the start of the title is compared, so the passage may run on past its first verse.
  EXPECT_EQ(matchState.currentVersesTitleText.rfind("Psalms 119:160", 0), 0u) << matchState.currentVersesTitleText;
}

TEST_F(BibleNavigation, ClosingAPickerTakesThePickersDown) {
  openBooks();
  tapTile(screenGroups.G_navigateBible, "book43");
  // The chapter picker was opened from the book picker, and one close must take down both, not
  // just the one in front.
  tapNode(uiState.close_D.get());
  advance(600);
  EXPECT_FALSE(screenGroups.G_navigateBible.present());
  EXPECT_FALSE(screenGroups.G_navigateChapter.present());
}

TEST_F(BibleNavigation, EveryBooksLastVerseOpensAMatchThereInBothTranslations) {
  for (const char* translation : {"NASB", "KJV"}) {
    // The chapter and verse counts below are looked up without a translation, so the same last
    // verse must open in each.
    G.translation = translation;
    for (int book = 1; book <= tessaly::kBooksInBible; ++book) {
      const int chapter = tessaly::chaptersInBook(book);
      // The last verse of the last chapter is the far edge of a book, where a passage has no later
      // verse of the book to run into. For Psalms this is 150:6. Only Psalm 119 needs the second
      // page, so one tap per picker is enough here.
      const int verse = tessaly::versesInChapter(book, chapter);
      // Navigation starts from the title screen, where no match counts down beneath it.
      loop().cancel(matchState.countdownTimerCallHandle);
      screenGroups.G_match.remove();
      openBooks();
      // A one-verse passage's short countdown brings the hourglass hint at once.
      while (app().native().alertShowing()) driver().answer(app().native().topAlertButtons().back());
      tapTile(screenGroups.G_navigateBible, "book" + std::to_string(book));
      tapTile(screenGroups.G_navigateChapter, "tile" + std::to_string(chapter));
      tapTile(screenGroups.G_navigateVerse, "tile" + std::to_string(verse));
      advance(1000);
      // These are ASSERTs because each pass starts from the state the one before it left: one
      // wrong place ends the sweep instead of failing every book after it.
      ASSERT_EQ(G.bookNumber.number(), book) << translation;
      ASSERT_EQ(G.chapter.number(), chapter) << translation << " book " << book;
      ASSERT_EQ(G.verse.number(), verse) << translation << " book " << book;
      ASSERT_TRUE(screenGroups.G_match.present()) << translation << " book " << book;
      const std::string title =
          std::string(tessaly::bookDisplayName(book)) + " " + std::to_string(chapter) + ":" + std::to_string(verse);
      EXPECT_EQ(matchState.currentVersesTitleText.rfind(title, 0), 0u) << matchState.currentVersesTitleText;
      // The whole display is searched, so an error text in any node fails the pass, not only one
      // in the title.
      EXPECT_EQ(driver().dumpJson().dump().find("ERROR"), std::string::npos) << translation << " book " << book;
    }
  }
}

}  // namespace
