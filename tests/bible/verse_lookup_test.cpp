/*
 * Tests the verse lookup on the shipped book files, along with the small text functions it comes
 * with. The expected lines show the contract callers rely on: each verse is its number, two spaces
 * and its text, a missing verse is an error line, and an unreadable reference gives no lines. The
 * fixture starts each lookup test in KJV; tests that need another translation assign
 * G.translation, which the next call picks up.
 */
#include "bible/verse_lookup.h"

#include <gtest/gtest.h>

#include "bible_fixture.h"

namespace tessaly::testing {
namespace {

using Lines = std::vector<std::string>;

TEST(BibleTextFunctions, TwoDigit) {
  EXPECT_EQ(twoDigit(0), "00");
  EXPECT_EQ(twoDigit(5), "05");
  EXPECT_EQ(twoDigit(9), "09");
  EXPECT_EQ(twoDigit(10), "10");
  EXPECT_EQ(twoDigit(43), "43");
  // Two digits are a minimum; longer numbers are not cut.
  EXPECT_EQ(twoDigit(150), "150");
}

TEST(BibleTextFunctions, Trimming) {
  struct Case {
    // Two results for one input: what is left after trimming spaces, and what is left after
    // trimming marks.
    std::string in, spaces, punctuation;
  };
  const Case cases[] = {
      {"  word  ", "word", "word"},
      {"\tword\n", "\tword\n", "word"},
      {"\u201Cword,\u201D", "\u201Cword,\u201D", "word"},  // typographic quotes are several bytes each
      {"can't", "can't", "can't"},
      {"well-known.", "well-known.", "well-known"},
      {"\u2014", "\u2014", " "},  // a lone dash
      {"-", "-", " "},
      {"", "", " "},
      {"   ", "", " "},
      {"(16)", "(16)", "16"},
      {"\u00E6ther!", "\u00E6ther!", "ther"},  // bytes above 127 count as marks
  };
  // The first function takes off spaces only, so a tab or line feed stays. The second cuts marks
  // at the ends and keeps those inside, as in "can't"; when no letter or digit is left it returns
  // one space.
  for (const Case& c : cases) {
    EXPECT_EQ(removeLeadingAndTrailingSpaces(c.in), c.spaces) << c.in;
    EXPECT_EQ(removeLeadingAndTrailingPunctuationMarks(c.in), c.punctuation) << c.in;
  }
}

TEST(BibleFiles, NameAndFolderOfABook) {
  EXPECT_EQ(bibleFileName(43, "NASB"), "43-John.ENG_NASB.txt");
  EXPECT_EQ(bibleFileName(1, "KJV"), "01-Genesis.ENG_KJV.txt");
  // The number is padded to two digits and the name loses its spaces, so the files sort in Bible
  // order.
  EXPECT_EQ(bibleFileName(22, "KJV"), "22-SongofSolomon.ENG_KJV.txt");
  EXPECT_EQ(bibleFolder("NASB"), "bibles/ENG_NASB/");
}

using VerseLookup = BibleTest;

TEST_F(VerseLookup, SingleVerse) {
  const Lines kjv = loadAndGetBibleVerses(43, "3:16");
  ASSERT_EQ(kjv.size(), 1u);
  EXPECT_EQ(kjv[0],
            "16  For God so loved the world, that he gave his only begotten Son, that whosoever believeth in him "
            "should not perish, but have everlasting life.");
  // Spaces in front of a reference are ignored.
  EXPECT_EQ(loadAndGetBibleVerses(43, "   3:16"), kjv);
  G.translation = "NASB";
  const Lines web = loadAndGetBibleVerses(43, "3:16");
  ASSERT_EQ(web.size(), 1u);
  EXPECT_TRUE(web[0].starts_with("16  For God so loved the world, that he gave his only born Son")) << web[0];
}

TEST_F(VerseLookup, SameChapterRange) {
  const Lines lines = loadAndGetBibleVerses(1, "1:3-5");
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], "3  And God said, Let there be light: and there was light.");
  EXPECT_TRUE(lines[1].starts_with("4  And God saw the light"));
  EXPECT_TRUE(lines[2].starts_with("5  And God called the light Day"));
}

TEST_F(VerseLookup, CrossChapterRangeRunsToEachChapterEnd) {
  const Lines lines = loadAndGetBibleVerses(1, "1:30-2:3");
  // Genesis 1 ends at verse 31, so two lines come from chapter 1 and three from chapter 2.
  ASSERT_EQ(lines.size(), 5u);
  const char* numbers[] = {"30  ", "31  ", "1  ", "2  ", "3  "};
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(lines[i].starts_with(numbers[i])) << lines[i];
  EXPECT_TRUE(lines[2].starts_with("1  Thus the heavens and the earth were finished"));

  // Whole chapters in between, and no error lines past a chapter's end.
  const Lines three = loadAndGetBibleVerses(19, "116:19-118:1");
  // One verse ends Psalm 116, two make up the whole of 117, and one opens 118.
  ASSERT_EQ(three.size(), 4u);
  EXPECT_TRUE(three[0].starts_with("19  In the courts"));
  EXPECT_TRUE(three[1].starts_with("1  O praise the LORD, all ye nations"));
  EXPECT_TRUE(three[3].starts_with("1  O give thanks unto the LORD"));
  // Verses 10 to 14 give the five lines. Chapter 2 does not exist and adds nothing, not even an
  // error line.
  EXPECT_EQ(loadAndGetBibleVerses(64, "1:10-2:5").size(), 5u);  // 3 John has one chapter of 14
}

TEST_F(VerseLookup, MissingVersesGiveErrorLines) {
  // John 3 has 36 verses, so 37 is the first one past the end.
  const Lines past = loadAndGetBibleVerses(43, "3:37");
  EXPECT_EQ(past, (Lines{"ERROR filename:43-John.ENG_KJV.txt, chapter:3, verse:37"}));

  const Lines range = loadAndGetBibleVerses(43, "3:35-38");
  // A range within one chapter gives a line for each verse asked for: 35 and 36 with their text,
  // 37 and 38 as errors.
  ASSERT_EQ(range.size(), 4u);
  EXPECT_TRUE(range[1].starts_with("36  He that believeth"));
  EXPECT_EQ(range[2], "ERROR filename:43-John.ENG_KJV.txt, chapter:3, verse:37");
  EXPECT_EQ(range[3], "ERROR filename:43-John.ENG_KJV.txt, chapter:3, verse:38");
  EXPECT_EQ(loadAndGetBibleVerses(43, "0:1"), (Lines{"ERROR filename:43-John.ENG_KJV.txt, chapter:0, verse:1"}));
}

TEST_F(VerseLookup, QuietLookupsGiveTheSameLines) {
  // The references cover a verse found, a range partly missing, a verse missing, an unreadable
  // reference and a range across chapters. The third argument may not change the lines of any of
  // them.
  for (const char* reference : {"3:16", "3:35-38", "3:37", "3", "3:36-4:2"}) {
    EXPECT_EQ(loadAndGetBibleVerses(43, reference, true), loadAndGetBibleVerses(43, reference)) << reference;
  }
}

TEST_F(VerseLookup, ReferencesThatCannotBeReadGiveNoLines) {
  // A reference needs a colon and a plain number in each place. "3:-1" fails because nothing
  // stands between the colon and the dash, and "3:99999" because it has too many digits.
  for (const char* reference : {"3", "", "a:1", "3:x", "3:1-", "3:1-x:2", "3:-1", "3:99999", "3:1.5"}) {
    EXPECT_TRUE(loadAndGetBibleVerses(43, reference).empty()) << reference;
  }
  EXPECT_TRUE(loadAndGetBibleVerses(0, "1:1").empty());
  // Book 67 is the contents page, so 68 is the first number past the end.
  EXPECT_TRUE(loadAndGetBibleVerses(68, "1:1").empty());
}

TEST_F(VerseLookup, ContentsIgnoreTheReference) {
  const Lines contents = loadAndGetBibleVerses(67, "whatever");
  // A heading line comes first, then the 66 books, so a book's line has its own number as index.
  ASSERT_EQ(contents.size(), 67u);
  EXPECT_EQ(contents[0], "#  OT NT Bible Book");
  EXPECT_EQ(contents[1], "01 01    Genesis");
  EXPECT_EQ(contents[39], "39 39    Malachi");
  // The second number restarts with the New Testament: Matthew is book 40 and 01 there, and
  // Revelation is 66 - 39 = 27.
  EXPECT_EQ(contents[40], "40   01  Matthew");
  EXPECT_EQ(contents[66], "66   27  Revelation");
  EXPECT_EQ(loadAndGetBibleVerses(67, ""), contents);
}

TEST_F(VerseLookup, VerseCountsComeFromTheFile) {
  EXPECT_EQ(howManyVerses(19, 119), 176);
  EXPECT_EQ(howManyVerses(19, 117), 2);
  // A chapter or book outside the Bible counts as zero verses.
  EXPECT_EQ(howManyVerses(19, 151), 0);
  EXPECT_EQ(howManyVerses(19, 0), 0);
  EXPECT_EQ(howManyVerses(0, 1), 0);
  G.translation = "NASB";
  EXPECT_EQ(howManyVerses(45, 16), 27);  // the WEB's doxology stands where the KJV has it
}

TEST_F(VerseLookup, ATranslationThatIsNotAFolderNameFindsNothing) {
  // The translation becomes part of the folder name, as in "bibles/ENG_NASB/". Names with slashes,
  // dots or a space must lead to no verses.
  for (const char* translation : {"../ENG_KJV", "KJV/..", "", "K JV"}) {
    G.translation = translation;
    EXPECT_EQ(howManyVerses(43, 3), 0) << translation;
    const Lines lines = loadAndGetBibleVerses(43, "3:16");
    ASSERT_EQ(lines.size(), 1u);
    // Only the start is compared, since the rest of the line names a file that depends on the
    // translation.
    EXPECT_TRUE(lines[0].starts_with("ERROR filename:")) << lines[0];
  }
}

}  // namespace
}  // namespace tessaly::testing
