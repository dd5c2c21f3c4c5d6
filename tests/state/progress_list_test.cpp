/*
 * Checks the text form of a verse, book:chapter:verse, then the list of verses and the counters
 * per book that rest on it. ProgressList takes valid verse texts, once each, and keeps their order
 * beside a quick membership test. BookCounters are filled by hand through add() or rebuilt from a
 * list by recount(), and do not follow the list on their own.
 */
#include "state/progress_list.h"

#include <gtest/gtest.h>

#include "state/book_counters.h"

namespace tessaly {
namespace {

struct VerseTextCase {
  const char* text;
  bool valid;
};

class VerseTexts : public ::testing::TestWithParam<VerseTextCase> {};

TEST_P(VerseTexts, OnlyPlainDecimalBookChapterVerseIsAVerse) {
  const auto ref = parseVerseText(GetParam().text);
  EXPECT_EQ(ref.has_value(), GetParam().valid);
  if (ref) {
    // Writing the parsed numbers out must give the same text again, so a verse has one spelling.
    // That is why "043:3:16" is refused: it would come back as "43:3:16" and could be listed
    // twice.
    EXPECT_EQ(verseText(ref->book, ref->chapter, ref->verse), GetParam().text);
  }
}

// The refused cases include the books on either side of 1 to 66, zero chapters and verses, a
// trailing space, a chapter of four digits, and a number too large for 64 bits, which must not
// wrap round to a valid one.
INSTANTIATE_TEST_SUITE_P(
    Cases, VerseTexts,
    ::testing::Values(VerseTextCase{"43:3:16", true}, VerseTextCase{"1:1:1", true}, VerseTextCase{"66:22:21", true},
                      VerseTextCase{"19:119:176", true}, VerseTextCase{"67:1:1", false}, VerseTextCase{"0:1:1", false},
                      VerseTextCase{"43:0:1", false}, VerseTextCase{"43:1:0", false}, VerseTextCase{"043:3:16", false},
                      VerseTextCase{"43:03:16", false}, VerseTextCase{"43:3", false}, VerseTextCase{"43:3:16:1", false},
                      VerseTextCase{"43:3:16 ", false}, VerseTextCase{"-1:3:16", false}, VerseTextCase{"43::16", false},
                      VerseTextCase{"", false}, VerseTextCase{"1:1000:1", false},
                      VerseTextCase{"1:99999999999999999999:1", false}));

TEST(ProgressList, MembershipStaysInStepWithTheList) {
  ProgressList p;
  EXPECT_TRUE(p.add("43:3:16"));
  EXPECT_TRUE(p.add("1:1:1"));
  EXPECT_FALSE(p.add("43:3:16")) << "a verse is listed once";
  EXPECT_FALSE(p.add("43:03:16")) << "not a verse text";
  // The entries stay in the order they were added, not in the order of the books.
  EXPECT_EQ(p.entries(), (std::vector<std::string>{"43:3:16", "1:1:1"}));
  EXPECT_TRUE(p.contains("43:3:16"));
  EXPECT_TRUE(p.contains(1, 1, 1));
  EXPECT_FALSE(p.contains("43:3:17"));
  // 1016 ends in the same three digits as 016, so a key that cut the verse to three digits would
  // find the listed 43:3:16.
  EXPECT_FALSE(p.contains(43, 3, 1016)) << "no key of another verse";
  EXPECT_FALSE(p.contains("nonsense"));
  p.clear();
  EXPECT_TRUE(p.empty());
  EXPECT_FALSE(p.contains("43:3:16"));
  // Had clear() emptied the list but not the membership, this verse would be refused as a
  // duplicate.
  EXPECT_TRUE(p.add("43:3:16"));
}

TEST(BookCounters, CountBooksOneToSixtySixOnly) {
  BookCounters c;
  EXPECT_FALSE(c.exists());
  // Reading a counter before any exist gives 0 and does not create them.
  EXPECT_EQ(c[43], 0);
  EXPECT_FALSE(c.add(67));
  EXPECT_FALSE(c.add(0));
  EXPECT_FALSE(c.exists()) << "a refused book creates nothing";
  EXPECT_TRUE(c.add(66));
  // The second argument is the amount, 1 when left out: 1 for book 66 and 3 for book 1 make the
  // total of 4.
  EXPECT_TRUE(c.add(1, 3));
  EXPECT_EQ(c[66], 1);
  EXPECT_EQ(c[1], 3);
  EXPECT_EQ(c.total(), 4);

  ProgressList p;
  p.add("43:1:1");
  p.add("43:1:2");
  p.add("1:1:1");
  // A recount replaces the old numbers and adds nothing to them: book 1 falls from 3 to 1, and
  // book 66, not in the list, to 0.
  c.recount(p);
  EXPECT_EQ(c[43], 2);
  EXPECT_EQ(c[1], 1);
  EXPECT_EQ(c[66], 0);
}

}  // namespace
}  // namespace tessaly
