/*
 * Checks that saveTestProgress replaces P and C with the verses of books 1 to 20 from bibleTables,
 * and changes nothing when that table is too short.
 */
#include "state/test_progress.h"

#include "state/bible_tables.h"
#include "state/records_state.h"
#include "state/state_fixture.h"

namespace tessaly::testing {
namespace {

class TestProgressTest : public SavedStateTest {};

TEST_F(TestProgressTest, FillsBooksOneToTwentyInOrderWithoutSaving) {
  // A small verses table: every book has two chapters of 3 and 2 verses.
  bibleTables.versesInBookChapters.assign(67, {0, 3, 2});
  P.add("40:1:1");
  saveTestProgress();
  // Twenty books of 3 + 2 verses make 100, and index 3 is the first verse of chapter 2.
  ASSERT_EQ(P.size(), 100u);
  EXPECT_EQ(P.entries()[0], "1:1:1");
  EXPECT_EQ(P.entries()[3], "1:2:1");
  EXPECT_EQ(P.entries().back(), "20:2:2");
  EXPECT_FALSE(P.contains("40:1:1")) << "the list is replaced";
  EXPECT_EQ(C[1], 5);
  EXPECT_EQ(C[20], 5);
  EXPECT_EQ(C[21], 0);
  EXPECT_EQ(recordsState.countedVerses, 100);
  EXPECT_EQ(readDoc("progress.json"), "<missing>");
}

TEST_F(TestProgressTest, WithoutTheVersesTableNothingChanges) {
  // Twelve rows do not reach book 20.
  bibleTables.versesInBookChapters.assign(12, {0, 3});
  P.add("40:1:1");
  saveTestProgress();
  EXPECT_EQ(P.entries(), std::vector<std::string>{"40:1:1"});
  EXPECT_FALSE(C.exists());
}

}  // namespace
}  // namespace tessaly::testing
