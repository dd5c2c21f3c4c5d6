// The lookup over small hand-written book files: how markers are found and cut.
#include <gtest/gtest.h>

#include <chrono>

#include "bible/bible_dev_tools.h"
#include "bible/verse_lookup.h"
#include "bible_fixture.h"
#include "state/bible_tables.h"

namespace tessaly::testing {
namespace {

using Lines = std::vector<std::string>;

// The first copy of a marker in the file wins, wherever it stands. Verse 2 comes before verse 1
// here, yet the answer follows the order of the reference, and "second again" is never returned.
TEST_F(BookFileTest, TheFirstMarkerCountsAndOrderDoesNotMatter) {
  writeBook(1, "{1:2}second\n{1:1}first\n{1:2}second again\n{2:1}other chapter");
  EXPECT_EQ(loadAndGetBibleVerses(1, "1:1-2"), (Lines{"1  first", "2  second"}));
  EXPECT_EQ(loadAndGetBibleVerses(1, "2:1"), (Lines{"1  other chapter"}));  // last verse: up to the end of the file
}

// A text ends at the next opening brace of any kind, so "{short}" cuts verse 5 although it is no
// marker. An empty text, as in verse 4, still gives a line with its number and two spaces.
TEST_F(BookFileTest, TextRunsToTheNextBraceAndLosesOneLineFeed) {
  writeBook(1, "{1:1} spaced \n\n{1:2}\n{1:3}two lines\nof text\n{1:4}{1:5}cut {short}\n");
  EXPECT_EQ(loadAndGetBibleVerses(1, "1:1"), (Lines{"1   spaced \n"}));  // spaces stay; one line feed goes
  EXPECT_EQ(loadAndGetBibleVerses(1, "1:2"), (Lines{"2  \n"}));          // a lone line feed stays
  EXPECT_EQ(loadAndGetBibleVerses(1, "1:3"), (Lines{"3  two lines\nof text"}));
  EXPECT_EQ(loadAndGetBibleVerses(1, "1:4"), (Lines{"4  "}));
  EXPECT_EQ(loadAndGetBibleVerses(1, "1:5"), (Lines{"5  cut "}));
}

// The lookup matches a marker character for character, so zeros or spaces inside the braces make
// it a different marker. A verse that was asked for and not found gives an error line in its
// place.
TEST_F(BookFileTest, MarkersMustBePlainDecimal) {
  writeBook(1, "{01:1}zero chapter\n{1:01}zero verse\n{ 1:1}space\n{1:1 }space\n");
  EXPECT_EQ(loadAndGetBibleVerses(1, "1:1"), (Lines{"ERROR filename:01-Genesis.ENG_KJV.txt, chapter:1, verse:1"}));
  EXPECT_EQ(howManyVerses(1, 1), 1);  // "{1:1" is there, inside "{1:1 }"
}

// Counting starts at verse 1 and stops at the first number not found, so a gap hides what follows
// it: chapter 5 has verses 1 and 3 and counts 1.
TEST_F(BookFileTest, VerseCountsSearchWithoutTheClosingBrace) {
  writeBook(19, "{1:1}a{1:2}b{1:3}c{2:1}a{2:10}j{2:3}c{3:1x}odd{3:2}b{4:2}no first{5:1}a{5:3}gap{6:12}l{6:2}b");
  EXPECT_EQ(howManyVerses(19, 1), 3);
  EXPECT_EQ(howManyVerses(19, 2), 1);  // "{2:1" is found (in {2:10} too), "{2:2" is not
  EXPECT_EQ(howManyVerses(19, 3), 2);  // "{3:1" matches "{3:1x"
  EXPECT_EQ(howManyVerses(19, 4), 0);
  EXPECT_EQ(howManyVerses(19, 5), 1);
  EXPECT_EQ(howManyVerses(19, 6), 2);  // "{6:1" is found inside "{6:12}"
  EXPECT_EQ(howManyVerses(19, 7), 0);
  // The lookup does need the closing brace. Verse 3:1 is therefore counted above and still gives
  // an error line here.
  EXPECT_EQ(loadAndGetBibleVerses(19, "3:1-2"),
            (Lines{"ERROR filename:19-Psalms.ENG_KJV.txt, chapter:3, verse:1", "2  b"}));
}

// A reference that names a chapter on both sides runs from the start verse to the counted end of
// each chapter. An end verse past that count is cut off without error lines: 3:9 stops at 3. A
// range that runs backwards gives nothing.
TEST_F(BookFileTest, CrossChapterRangesStopAtEachChapterEnd) {
  writeBook(2, "{1:1}a{1:2}b{1:4}d{2:1}e{2:2}f{3:1}g{3:2}h{3:3}i");
  EXPECT_EQ(loadAndGetBibleVerses(2, "1:2-3:2"), (Lines{"2  b", "1  e", "2  f", "1  g", "2  h"}));
  EXPECT_EQ(loadAndGetBibleVerses(2, "1:3-2:1"), (Lines{"1  e"}));  // chapter 1 ends at its first gap
  EXPECT_EQ(loadAndGetBibleVerses(2, "3:1-3:9"), (Lines{"1  g", "2  h", "3  i"}));
  EXPECT_TRUE(loadAndGetBibleVerses(2, "3:1-2:1").empty());
}

// No file is written for book 5. The form within one chapter tries each verse and reports it,
// while the form with two chapters first counts verses, finds 0 and so returns no lines at all.
TEST_F(BookFileTest, AMissingFileGivesErrorLinesAndNoVerses) {
  const Lines lines = loadAndGetBibleVerses(5, "1:1-2");
  EXPECT_EQ(lines, (Lines{"ERROR filename:05-Deuteronomy.ENG_KJV.txt, chapter:1, verse:1",
                          "ERROR filename:05-Deuteronomy.ENG_KJV.txt, chapter:1, verse:2"}));
  EXPECT_TRUE(loadAndGetBibleVerses(5, "1:1-2:1").empty());
  EXPECT_EQ(howManyVerses(5, 1), 0);
}

// The lookup must notice both a rewrite and a removal between two calls, and not answer from text
// it read earlier.
TEST_F(BookFileTest, AChangedFileIsReadAgain) {
  writeBook(3, "{1:1}old");
  EXPECT_EQ(loadAndGetBibleVerses(3, "1:1"), (Lines{"1  old"}));
  // A rewrite within the file system's timestamp tick would look unchanged; move the time on.
  const auto path = resources() / bibleFolder("KJV") / bibleFileName(3, "KJV");
  // The old time has to be taken before the rewrite, since it is the base for the later time set
  // below.
  const auto before = std::filesystem::last_write_time(path);
  writeBook(3, "{1:1}new text{1:2}more");
  std::filesystem::last_write_time(path, before + std::chrono::seconds(1));
  EXPECT_EQ(loadAndGetBibleVerses(3, "1:1"), (Lines{"1  new text"}));
  EXPECT_EQ(howManyVerses(3, 1), 2);
  std::filesystem::remove(path);
  EXPECT_EQ(howManyVerses(3, 1), 0);
}

// Only the first missing verse of a chapter is reported: chapter 1 lacks two verses but adds one
// error, so the total is 2. These small tables last for this test only, because the fixture's
// SetUp fills them again.
TEST_F(BookFileTest, TestTranslationCountsOneErrorPerChapter) {
  writeBook(1, "{1:1}a{1:2}b{2:1}a{2:2}b{3:1}a");
  bibleTables.numberOfBookChapters = {0, 3};
  bibleTables.versesInBookChapters = {{}, {0, 4, 2, 2}};  // chapter 1 lacks verses 3 and 4, chapter 3 lacks verse 2
  Lines report;
  EXPECT_EQ(testTranslation("KJV", [&](const std::string& line) { report.push_back(line); }), 2);
  EXPECT_EQ(report,
            (Lines{"COULD NOT FIND Book:1, 1:3", "COULD NOT FIND Book:1, 3:2", "TEST COMPLETED - 2 ERRORS FOUND"}));
}

// The counts come from the files, not from the table: chapter 3 is listed with 4 verses but gives
// 2, because verse 3 is absent. A chapter without verse 2 gives 1. The call also leaves the
// translation set to KJV, which the fixture's TearDown puts back.
TEST_F(BookFileTest, VersesTableCountsFromVerseTwoInTheKingJamesFiles) {
  writeBook(1, "{1:1}a{1:2}b{1:3}c{2:1}a{3:1}a{3:2}b{3:4}d");
  bibleTables.numberOfBookChapters = {0, 3};
  bibleTables.versesInBookChapters = {{}, {0, 3, 1, 4}};
  G.translation = "NASB";
  EXPECT_EQ(createEndOfChapterTextForSourceCodeVequals(),
            "V.versesInBookChapters={}\nV.versesInBookChapters[1]={3,1,2}\n");
  EXPECT_EQ(G.translation.text(), "KJV");
}

}  // namespace
}  // namespace tessaly::testing
