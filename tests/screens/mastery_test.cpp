// Mastery in the book-by-book progress view: with the learning aids on, each book with
// completed verses shows the share of them filled without a miss; without the aids, nothing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/screen_groups.h"
#include "runtime/display/display.h"
#include "screens/screen_fixture.h"
#include "state/book_counters.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/verse_reviews.h"

namespace tessaly::testing {
namespace {

class Mastery : public ScreenTest {
 protected:
  void SetUp() override {
    ScreenTest::SetUp();
    for (int verse = 1; verse <= 10; ++verse) complete(43, 1, verse);  // John
    for (int verse = 1; verse <= 3; ++verse) complete(1, 1, verse);    // Genesis
    VerseReviews reviews;
    reviews.recordPlay({43, 1, 2}, 1, 100);
    reviews.recordPlay({43, 1, 5}, 2, 100);
    reviews.recordPlay({43, 2, 1}, 1, 100);  // missed, never completed: not a played verse
    reviews.recordPlay({1, 1, 3}, 1, 100);
    ASSERT_TRUE(saveVerseReviews(reviews));
  }
  void complete(int book, int chapter, int verse) {
    if (P.add(verseText(book, chapter, verse))) C.add(book);
  }
  std::vector<std::string> shares() {
    std::vector<std::string> out;
    collect(*screenGroups.G_fullProgress.get(), out);
    return out;
  }
  static void collect(const rt::Group& group, std::vector<std::string>& out) {
    for (const auto& child : group.children()) {
      if (child->name == "bookMastery") out.push_back(static_cast<const rt::Text&>(*child).text());
      if (child->kind() == rt::NodeKind::Group) collect(static_cast<const rt::Group&>(*child), out);
    }
  }
};

TEST_F(Mastery, EachPlayedBookShowsItsShareFilledWithoutAMiss) {
  G.learningAids = 1;
  open("fullProgressScreen");
  advance(2000);
  // Genesis first (the left column runs from book 1), then John: 2 of 3 and 8 of 10.
  EXPECT_EQ(shares(), (std::vector<std::string>{"66%", "80%"}));
}

TEST_F(Mastery, WithoutTheAidsTheRowsShowNone) {
  open("fullProgressScreen");
  advance(2000);
  EXPECT_TRUE(shares().empty());
}

}  // namespace
}  // namespace tessaly::testing
