/*
 * Checks the constant book tables against known totals and against each other, without a runtime
 * or any text files. Each test fills its own copy of the tables and reads it by book number, where
 * 1 to 66 are the books and index 0 is a placeholder. The totals per book are summed over ranges
 * of books, and the counts per chapter are then added up to the same totals, so a wrong number in
 * one table shows up against the other. Single rows and extremes catch errors that a sum would
 * hide.
 */
#include "bible/book_tables.h"

#include <gtest/gtest.h>

#include <numeric>

#include "state/bible_tables.h"

namespace tessaly {
namespace {

class BookTablesTest : public ::testing::Test {
 protected:
  void SetUp() override { setBibleTables(v); }
  // Both ends of the range count, so verses(1, 39) and verses(40, 66) together cover each book
  // once: 23145 + 7957 = 31102.
  int verses(int firstBook, int lastBook) const {
    int sum = 0;
    for (int b = firstBook; b <= lastBook; ++b) sum += v.numberOfVersesPerBook[b];
    return sum;
  }
  int chapters(int firstBook, int lastBook) const {
    int sum = 0;
    for (int b = firstBook; b <= lastBook; ++b) sum += v.numberOfBookChapters[b];
    return sum;
  }
  BibleTables v;
};

TEST_F(BookTablesTest, TotalsFollowTheKingJamesVersification) {
  // The names have 68 entries: the empty one at 0, the 66 books and "Contents" at 67. The chapter
  // counts have no entry for "Contents", hence 67.
  ASSERT_EQ(v.bookNames.size(), 68u);
  ASSERT_EQ(v.numberOfBookChapters.size(), 67u);
  EXPECT_EQ(chapters(1, 66), 1189);
  EXPECT_EQ(verses(1, 66), 31102);
  EXPECT_EQ(chapters(1, 39), 929);
  EXPECT_EQ(verses(1, 39), 23145);
  EXPECT_EQ(chapters(40, 66), 260);
  EXPECT_EQ(verses(40, 66), 7957);
}

TEST_F(BookTablesTest, EachBookIsTheSumOfItsChaptersCountedFromOne) {
  for (int b = 1; b <= 66; ++b) {
    const std::vector<int>& counts = v.versesInBookChapters[b];
    // Genesis with 50 chapters needs 51 entries. The size is asserted first because the next line
    // reads the first entry.
    ASSERT_EQ(counts.size(), static_cast<std::size_t>(v.numberOfBookChapters[b] + 1)) << b;
    EXPECT_EQ(counts[0], 0) << "index 0 is unused, book " << b;
    EXPECT_EQ(std::accumulate(counts.begin(), counts.end(), 0), v.numberOfVersesPerBook[b]) << b;
  }
}

TEST_F(BookTablesTest, TellingRows) {
  struct Row {
    int book;
    const char* name;
    int chapters, verses;
  };
  const Row rows[] = {{1, "Genesis", 50, 1533},   {19, "Psalms", 150, 2461}, {29, "Joel", 3, 73},
                      {39, "Malachi", 4, 55},     {31, "Obadiah", 1, 21},    {57, "Philemon", 1, 25},
                      {63, "2 John", 1, 13},      {64, "3 John", 1, 14},     {65, "Jude", 1, 25},
                      {66, "Revelation", 22, 404}};
  for (const Row& r : rows) {
    EXPECT_EQ(v.bookNames[r.book], r.name);
    EXPECT_EQ(v.numberOfBookChapters[r.book], r.chapters) << r.name;
    EXPECT_EQ(v.numberOfVersesPerBook[r.book], r.verses) << r.name;
  }
}

TEST_F(BookTablesTest, Psalm119IsTheOnlyChapterOver96AndPsalm117TheShortest) {
  // The start value only has to be larger than some chapter; the longest has 176 verses.
  int over96 = 0, shortest = 1000;
  for (int b = 1; b <= 66; ++b) {
    for (int c = 1; c <= v.numberOfBookChapters[b]; ++c) {
      over96 += v.versesInBookChapters[b][c] > 96 ? 1 : 0;
      shortest = std::min(shortest, v.versesInBookChapters[b][c]);
    }
  }
  EXPECT_EQ(v.versesInBookChapters[19][119], 176);
  EXPECT_EQ(over96, 1);
  EXPECT_EQ(v.versesInBookChapters[19][117], 2);
  EXPECT_EQ(shortest, 2);
}

// File names are the book names without spaces. An abbreviation does not identify a book:
// Philippians and Philemon share PHI, while Jude has JDE beside JUD for Judges.
TEST_F(BookTablesTest, NamesFileNamesAndAbbreviations) {
  struct Row {
    int book;
    const char* name;
    const char* fileName;
    const char* abbreviation;
  };
  const Row rows[] = {{1, "Genesis", "Genesis", "GEN"},    {7, "Judges", "Judges", "JUD"},
                      {9, "1 Samuel", "1Samuel", "1SA"},   {22, "Song of Solomon", "SongofSolomon", "SON"},
                      {43, "John", "John", "JOH"},         {50, "Philippians", "Philippians", "PHI"},
                      {57, "Philemon", "Philemon", "PHI"}, {64, "3 John", "3John", "3JO"},
                      {65, "Jude", "Jude", "JDE"}};
  for (const Row& r : rows) {
    EXPECT_EQ(v.bookNames[r.book], r.name);
    EXPECT_EQ(v.bookFilenames[r.book], r.fileName);
    EXPECT_EQ(v.bookNamesAndAbbrevs[r.book], (std::vector<std::string>{r.name, r.abbreviation}));
  }
  EXPECT_EQ(v.bookNames[40], "Matthew");
  EXPECT_EQ(v.bookNames[67], "Contents");
  EXPECT_EQ(v.bookNames[0], "");
}

}  // namespace
}  // namespace tessaly
