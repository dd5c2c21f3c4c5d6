// The indexed lookup must answer exactly as the plain search over the whole file does.
#include <gtest/gtest.h>

#include <random>

#include "bible_fixture.h"
#include "plain_search.h"
#include "state/bible_tables.h"

namespace tessaly::testing {
namespace {

// References of all three forms around and past the ends of real chapters.
std::vector<std::pair<int, std::string>> sampleReferences(unsigned seed, int count) {
  // A fixed seed repeats the same references on each run with the same library, so a failure can
  // be reproduced.
  std::mt19937 random(seed);
  const auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
  std::vector<std::pair<int, std::string>> references;
  for (int i = 0; i < count; ++i) {
    const int book = pick(1, 66);
    // Chapter 0 and the one after the last are included on purpose; neither exists in the book.
    const int chapter = pick(0, bibleTables.numberOfBookChapters[book] + 1);
    // The table has no row past the last chapter, so the index is checked first and 5 stands in
    // for the verse count. Chapter 0 reads the unused entry, which is 0, and so yields verses 0 to
    // 2.
    const int lastVerse =
        chapter <= bibleTables.numberOfBookChapters[book] ? bibleTables.versesInBookChapters[book][chapter] : 5;
    const int verse = pick(0, lastVerse + 2);
    std::string reference = std::to_string(chapter) + ":" + std::to_string(verse);
    switch (pick(0, 3)) {
      case 0: break;
      // The end may lie one before the start, which gives a backward range such as "3:4-3". From
      // verse 0 it can even give "3:0--1", and both lookups must still agree on it.
      case 1: reference += "-" + std::to_string(verse + pick(-1, 8)); break;
      // The end chapter may lie past the end of the book, and its verse is picked without regard
      // to the chapter's length.
      case 2: reference += "-" + std::to_string(chapter + pick(0, 2)) + ":" + std::to_string(pick(0, 40)); break;
      default: reference = "  " + reference; break;
    }
    references.emplace_back(book, reference);
  }
  return references;
}

class IndexIdentity : public BibleTest, public ::testing::WithParamInterface<const char*> {};

// Each reference goes through both lookups and the whole lists of lines are compared, error lines
// included. The first difference ends the test.
TEST_P(IndexIdentity, ManyReferencesInTheShippedText) {
  G.translation = GetParam();
  for (const auto& [book, reference] : sampleReferences(20240601, 1000)) {
    ASSERT_EQ(loadAndGetBibleVerses(book, reference, true), plain::loadAndGetBibleVerses(book, reference))
        << book << " " << reference;
  }
}

TEST_P(IndexIdentity, VerseCountsInTheShippedText) {
  G.translation = GetParam();
  // The choice covers the book with the most chapters, 19, and books with a single chapter: 31, 57
  // and 64.
  for (int book : {1, 19, 31, 45, 57, 64, 66}) {
    for (int chapter = 0; chapter <= bibleTables.numberOfBookChapters[book] + 1; ++chapter) {
      ASSERT_EQ(howManyVerses(book, chapter), plain::howManyVerses(book, chapter)) << book << " " << chapter;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(BothTranslations, IndexIdentity, ::testing::Values("KJV", "NASB"));

// Files made to trip an index: repeated and shuffled markers, look-alikes, braces in text,
// empty texts, carriage returns, no final line feed.
const char* const kOddFiles[] = {
    "{1:1}a\n{1:2}b\n{1:1}again\n{2:2}x{2:1}y\n",
    "preface {1:1}a{1:10}j{1:2}b{1:21}u{10:1}t{1:3",
    "{1:1x}{1:1}{1:}{:1}{1:1:2}{11:1}{1:11}{1::1}{-1:1}{1:-1}{}{",
    "{01:1}{1:01}{ 1:1}{1: 1}{1:1 }\r\n{2:1}\r\n{2:2}\n\n{3:1}\n",
    "{1:2}{1:3}{3:1}{3:2}{2:1}no verse one before{1:1}late{4:12}{4:2}{5:21}{5:1}",
    "",
    "no markers at all",
};

// Tries a full grid instead of samples: 144 start points with 5 references each make 720 lookups
// per file.
TEST_F(BookFileTest, EveryFormOnOddFiles) {
  int book = 0;
  for (const char* file : kOddFiles) {
    writeBook(++book, file);  // each in its own file: nothing rests on noticing a rewrite
    // Going up to 11 reaches the markers with two digits, such as {10:1}, {1:10} and {11:1}, which
    // a search for a shorter number could mistake for its own.
    for (int c1 = 0; c1 <= 11; ++c1) {
      ASSERT_EQ(howManyVerses(book, c1), plain::howManyVerses(book, c1)) << file << " chapter " << c1;
      for (int v1 = 0; v1 <= 11; ++v1) {
        const std::string start = std::to_string(c1) + ":" + std::to_string(v1);
        std::vector<std::string> references = {start, start + "-" + std::to_string(v1 + 3)};
        // The end verse stays at 3, so when the end chapter equals the start chapter, starts past
        // verse 3 give backward ranges too.
        for (int c2 = c1; c2 <= c1 + 2; ++c2) references.push_back(start + "-" + std::to_string(c2) + ":3");
        for (const std::string& reference : references) {
          ASSERT_EQ(loadAndGetBibleVerses(book, reference, true), plain::loadAndGetBibleVerses(book, reference))
              << "file \"" << file << "\" reference " << reference;
        }
      }
    }
  }
}

}  // namespace
}  // namespace tessaly::testing
