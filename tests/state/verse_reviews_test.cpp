// The review schedule of missed verses: the FSRS intervals after right and wrong answers with
// the default weights, which verses enter the record and which are due, and the file, kept
// aside when it cannot be read.
#include "state/verse_reviews.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

#include "state/state_fixture.h"

namespace tessaly::testing {
namespace {

constexpr ReviewGrade A = ReviewGrade::Again, H = ReviewGrade::Hard, G3 = ReviewGrade::Good, E = ReviewGrade::Easy;

TEST(ReviewSchedule, RecallIsNinetyPercentOneStabilityAfterAReview) {
  // The arguments are the days elapsed and the stability: recall is 1 on the day of the review and
  // 0.9 once the two are equal.
  for (double s : {0.4, 2.4, 57.6}) {
    EXPECT_NEAR(retrievability(s, s), 0.9, 1e-12) << s;
    EXPECT_DOUBLE_EQ(retrievability(0, s), 1.0);
  }
  // Intervals are whole days: 0.4 would round to 0 and is raised to 1, 2.4 becomes 2, and a huge
  // stability stops at the maximum.
  EXPECT_EQ(intervalDays(0.4), 1) << "never sooner than the next day";
  EXPECT_EQ(intervalDays(2.4), 2);
  EXPECT_EQ(intervalDays(1e9), kMaximumIntervalDays);
}

// Each review on the day the last one made due (after a miss, the same day). The figures follow
// from the model's formulas with the default weights, worked out apart from this code: a first
// Good gives 2.4 days of stability, a first Again 0.4, the model's first four weights.
TEST(ReviewSchedule, IntervalsAfterRightAndWrongAnswers) {
  // The state expected after the grade; interval counts from the day of that review and is 0 after
  // a miss.
  struct Step {
    ReviewGrade grade;
    double stability, difficulty;
    int interval;
  };
  struct Case {
    const char* name;
    std::vector<Step> steps;
  } cases[] = {
      {"always right", {{G3, 2.4, 4.93, 2}, {G3, 7.1416, 4.93, 7}, {G3, 21.2685, 4.93, 21}, {G3, 57.6295, 4.93, 58}}},
      {"missed first", {{A, 0.4, 6.81, 0}, {G3, 0.4, 6.7912, 1}, {G3, 2.3254, 6.7726, 2}, {G3, 5.6373, 6.7542, 6}}},
      {"missed twice", {{A, 0.4, 6.81, 0}, {A, 0.2401, 8.494, 0}, {G3, 0.2401, 8.4584, 1}, {G3, 1.3851, 8.4231, 1}}},
      {"missed later", {{G3, 2.4, 4.93, 2}, {A, 1.1557, 6.6328, 0}, {G3, 1.1557, 6.6158, 1}, {G3, 3.0491, 6.5989, 3}}},
      {"easy then good", {{E, 5.8, 3.99, 6}, {G3, 20.1527, 3.9994, 20}}},
      {"hard then good", {{H, 0.6, 5.87, 1}, {G3, 2.9209, 5.8606, 3}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReviewState state;
    // The starting day is arbitrary, as only differences count. For the always right case the days
    // run 20000, 20002, 20009, 20030 and end with a due day of 20088.
    long long day = 20000;
    for (const Step& step : c.steps) {
      state = review(state, step.grade, day);
      // The expected figures are given to four decimals, hence the tolerance.
      EXPECT_NEAR(state.stability, step.stability, 1e-4);
      EXPECT_NEAR(state.difficulty, step.difficulty, 1e-4);
      EXPECT_EQ(state.dueDay - day, step.interval);
      // After a miss the day does not move, so the next review comes with no time elapsed. Recall
      // is then 1 and a Good adds no stability, which is why 0.4, 0.2401 and 1.1557 each appear
      // twice in a row.
      day = state.dueDay;
    }
  }
}

TEST(ReviewSchedule, DifficultyStaysBetweenOneAndTen) {
  ReviewState hard, easy;
  // Reviewed daily, whatever the due day, often enough to press the difficulty against both of its
  // bounds.
  for (int n = 0; n < 50; ++n) {
    hard = review(hard, A, 20000 + n);
    easy = review(easy, E, 20000 + n);
  }
  EXPECT_DOUBLE_EQ(hard.difficulty, 10);
  EXPECT_DOUBLE_EQ(easy.difficulty, 1);
  EXPECT_EQ(hard.lapses, 49) << "the first Again is a first review, not a lapse";
}

TEST(VerseReviewRecord, OnlyMissedVersesEnterAndALaterPlayMovesTheSchedule) {
  VerseReviews reviews;
  const VerseRef john316{43, 3, 16}, gen11{1, 1, 1};
  // The arguments after the verse are the number of blanks missed and the day. A play without a
  // miss changes only a verse that already has a record.
  reviews.recordPlay(john316, 0, 100);
  EXPECT_TRUE(reviews.records().empty()) << "a verse filled without a miss is not kept";
  reviews.recordPlay(john316, 2, 100);
  reviews.recordPlay(gen11, 1, 100);
  ASSERT_EQ(reviews.records().size(), 2u);
  EXPECT_EQ(reviews.records().front().verse.key(), gen11.key()) << "in Bible order";
  EXPECT_EQ(reviews.dueOn(99).size(), 0u);
  EXPECT_EQ(reviews.dueOn(100).size(), 2u) << "a missed verse is due again at once";
  reviews.recordPlay(john316, 0, 100);
  const VerseRecord* john = reviews.find(john316);
  ASSERT_NE(john, nullptr);
  // The clean play adds no misses and does not erase the earlier two.
  EXPECT_EQ(john->blanksMissed, 2);
  EXPECT_EQ(john->lastMissDay, 100);
  EXPECT_EQ(john->cleanPlays, 1);
  // The miss left a stability of 0.4, which a clean play on the same day does not raise. The
  // interval is therefore the shortest, one day, and the verse leaves the list for day 100.
  EXPECT_EQ(john->schedule.dueDay, 101);
  const std::vector<VerseRef> due = reviews.dueOn(100);
  ASSERT_EQ(due.size(), 1u);
  EXPECT_EQ(due.front().key(), gen11.key());
}

TEST(VerseReviewRecord, DueVersesComeLongestOverdueFirstThenInBibleOrder) {
  VerseReviews reviews;
  reviews.recordPlay({43, 3, 16}, 1, 100);
  reviews.recordPlay({1, 1, 1}, 1, 100);
  // Recorded last but due since day 90, so it leads. The other two are both due since day 100, and
  // there book 1 goes before book 43 although it was recorded later.
  reviews.recordPlay({19, 23, 1}, 1, 90);
  std::vector<std::uint32_t> keys;
  for (const VerseRef& v : reviews.dueOn(200)) keys.push_back(v.key());
  EXPECT_EQ(keys, (std::vector<std::uint32_t>{VerseRef{19, 23, 1}.key(), VerseRef{1, 1, 1}.key(),
                                              VerseRef{43, 3, 16}.key()}));
}

class VerseReviewFile : public SavedStateTest {};

TEST_F(VerseReviewFile, WrittenWholeAndReadBack) {
  start();
  VerseReviews reviews;
  reviews.recordPlay({43, 3, 16}, 2, 100);
  // A clean play on top of the miss, so that the saved entry carries both kinds of history.
  reviews.recordPlay({43, 3, 16}, 0, 101);
  ASSERT_TRUE(saveVerseReviews(reviews));
  const VerseReviews back = loadVerseReviews();
  ASSERT_EQ(back.records().size(), 1u);
  // Compared through their JSON, so this covers exactly what is written to the file.
  EXPECT_EQ(back.toJson(), reviews.toJson());
  EXPECT_TRUE(keptCopies(kVerseReviewsFile).empty());
}

TEST_F(VerseReviewFile, AnUnreadableFileIsKeptAsideAndUnsoundEntriesAreDropped) {
  start();
  writeDoc(kVerseReviewsFile, "{not json");
  EXPECT_TRUE(loadVerseReviews().records().empty());
  ASSERT_EQ(keptCopies(kVerseReviewsFile).size(), 1u);
  EXPECT_EQ(readDoc(keptCopies(kVerseReviewsFile)[0]), "{not json");

  VerseReviews one;
  one.recordPlay({43, 3, 16}, 1, 100);
  nlohmann::json list = one.toJson();
  // There is no book 99, so this entry names no verse.
  list.push_back({{"verse", "99:1:1"}});
  list.push_back(list[0]);  // a repeat
  // The verse is valid but its count is a text: the entry is dropped whole and not completed with
  // a default.
  list.push_back(nlohmann::json{{"verse", "1:1:1"}, {"blanksMissed", "x"}});
  writeDoc(kVerseReviewsFile, list.dump());
  EXPECT_EQ(loadVerseReviews().toJson(), one.toJson());
  // The one copy is the unreadable text from the first half; this list was not moved aside.
  EXPECT_EQ(keptCopies(kVerseReviewsFile).size(), 1u) << "a list with bad entries is still the player's list";
}

}  // namespace
}  // namespace tessaly::testing
