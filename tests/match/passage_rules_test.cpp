// The plain rules of a passage: its range, words, title, the next reading position, and the
// wrapping of its lines under the height limit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bible/book_data.h"
#include "match/passage_text.h"
#include "match/passage_wrap.h"

namespace {

using namespace tessaly;

TEST(PassageRange, UpToSixMoreVersesOfTheSameChapter) {
  struct Case {
    int first, inChapter, last;
  } cases[] = {
      {1, 31, 7},    // the first verse and six more
      {30, 31, 31},  // the last two verses of a chapter
      {31, 31, 31},  // the last verse alone
      {1, 2, 2},     // a two-verse chapter
  };
  for (const Case& c : cases) {
    const PassageRange r = passageRange(c.first, c.inChapter, 6);
    EXPECT_EQ(r.first, c.first);
    EXPECT_EQ(r.last, c.last) << "from " << c.first << " of " << c.inChapter;
  }
}

TEST(SplitVerseWords, RunsOfSpacesMakeNoEmptyWords) {
  using Words = std::vector<std::string>;
  EXPECT_EQ(splitVerseWords("16  For God so loved"), (Words{"16", "For", "God", "so", "loved"}));
  EXPECT_EQ(splitVerseWords("  3   a  b "), (Words{"3", "a", "b"}));
  EXPECT_EQ(splitVerseWords("1"), (Words{"1"}));
  EXPECT_TRUE(splitVerseWords("   ").empty());
}

TEST(PassageTitle, ADashOnlyForMoreThanOneVerse) {
  EXPECT_EQ(passageTitle("Genesis", 1, 30, 31), "Genesis 1:30-31");
  EXPECT_EQ(passageTitle("John", 3, 16, 16), "John 3:16");
}

TEST(PositionAfterPassage, ChaptersBooksAndBackToGenesis) {
  std::vector<std::vector<int>> verses(67);
  for (int book = 1; book <= 66; ++book) {
    verses[book].assign(static_cast<std::size_t>(chaptersInBook(book)) + 1, 0);
    for (int c = 1; c <= chaptersInBook(book); ++c) verses[book][c] = versesInChapter(book, c);
  }
  struct Case {
    ReadingPosition from;
    int last;
    ReadingPosition next;
  } cases[] = {
      {{43, 21, 19}, 25, {44, 1, 1}},  // the end of John: Acts 1:1
      {{66, 22, 15}, 21, {1, 1, 1}},   // the end of Revelation: Genesis 1:1
      {{1, 1, 1}, 12, {1, 1, 13}},     // cut at verse 12 of a 31-verse chapter
      {{1, 1, 25}, 31, {1, 2, 1}},     // the end of a chapter
      {{31, 1, 15}, 21, {32, 1, 1}},   // a one-chapter book
  };
  for (const Case& c : cases) {
    EXPECT_EQ(positionAfterPassage(c.from, c.last, verses), c.next)
        << c.from.book << ":" << c.from.chapter << ":" << c.from.verse << " to verse " << c.last;
  }
}

// Words 10 wide, spaces 1, lines 35 wide: three words and their spaces fill a line (32), a
// fourth runs past it (43) and wraps. Lines are 10 high.
class Wrap : public ::testing::Test {
 protected:
  static std::vector<float> words(int n) { return std::vector<float>(static_cast<std::size_t>(n), 10.0f); }
  WrapMetrics metrics(float limit) const { return {1, 35, 10, limit}; }
};

TEST_F(Wrap, AWordThatRunsPastTheLineStartsTheNext) {
  const auto placed = wrapPassage({words(5)}, metrics(1000));
  ASSERT_EQ(placed.size(), 1u);
  const float xs[] = {0, 11, 22, 0, 11};
  const float lines[] = {0, 0, 0, 10, 10};
  for (std::size_t w = 0; w < 5; ++w) {
    EXPECT_EQ(placed[0][w].x, xs[w]) << w;
    EXPECT_EQ(placed[0][w].lineOffset, lines[w]) << w;
  }
}

TEST_F(Wrap, TheFirstVerseIsNeverCutAndTheNextIsCutAtItsFirstWrap) {
  // The first verse runs to a fourth line (offset 30), past a limit of 35: it stays whole.
  // The second verse starts a line at 40 and is cut when its fourth word must wrap.
  const auto placed = wrapPassage({words(12), words(4), words(2)}, metrics(35));
  ASSERT_EQ(placed.size(), 1u);
  EXPECT_EQ(placed[0].back().lineOffset, 30);
}

TEST_F(Wrap, AVerseThatFitsItsLineStaysWhereverTheLineFalls) {
  // Below the limit already, but no word of the second and third verses overflows.
  const auto placed = wrapPassage({words(9), words(3), words(2)}, metrics(15));
  ASSERT_EQ(placed.size(), 3u);
  EXPECT_EQ(placed[1][0].lineOffset, 30);
  EXPECT_EQ(placed[2][1].lineOffset, 40);
}

TEST_F(Wrap, WrappingNeedsTwoLinesOfRoomBelowTheLimit) {
  // The second verse starts at offset 10; its wrap needs 10 + 2 × 10 < limit.
  EXPECT_EQ(wrapPassage({words(1), words(4)}, metrics(31)).size(), 2u);
  EXPECT_EQ(wrapPassage({words(1), words(4)}, metrics(30)).size(), 1u);
}

}  // namespace
