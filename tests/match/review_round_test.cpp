// Missed verses come back: with the learning aids on, the misses of two passages put their
// verses on the progress screen's count, and the review round plays them on the match screen
// without moving the reading position, lives, gold, score, level or accuracy, and without a
// word to the server; each verse's result moves its schedule.
#include "match/review_round.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "match/learning_aids.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "runtime/core/loop.h"
#include "state/gamer_record.h"
#include "state/verse_reviews.h"
#include "ui/ui_state.h"

namespace tessaly::testing {
namespace {

// Plays rounds on the real match and progress screens and compares the player's record before and
// after. Verses become due either by missing answers in a match or by writing them to the saved
// reviews directly, which lets a test begin at the round itself.
class ReviewRound : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    G.learningAids = 1;
    G.hourglassClicks = 3;
  }
  // Taken from the loop's wall clock, the same day the saved plays are dated with.
  long long today() { return dayNumber(loop().wallClock()); }
  // What a review must leave as it found it.
  struct Standing {
    // The defaulted comparison covers each field, so a new field is checked without further code.
    // It must be added at the same place in standing(), which fills the struct by position.
    double lives, gold, score, level, attempted, filled, book, chapter, verse, screens;
    bool operator==(const Standing&) const = default;
  };
  Standing standing() {
    return {G.lives.number(),
            G.goldCoins.number(),
            G.score.number(),
            G.level.number(),
            G.numberOfBlanksAttempted.number(),
            G.numberOfBlanksFilledCorrectly.number(),
            G.bookNumber.number(),
            G.chapter.number(),
            G.verse.number(),
            G.screensPlayed.number()};
  }
  // One wrong answer, then every blank filled, and the passage's end let run.
  void missOnceAndFill() {
    // The final wait lets the passage's end run out, so that on return the next passage, or the
    // screen after the round, is already up.
    tapAnswer(wrongAnswer());
    advance(300);
    fillEveryBlank();
    advance(2500);
  }
  // Saves a play with one missed blank for each verse, dated today, which makes them due today.
  void missedVerses(const std::vector<VerseRef>& verses) {
    VerseReviews reviews;
    for (const VerseRef& v : verses) reviews.recordPlay(v, 1, today());
    ASSERT_TRUE(saveVerseReviews(reviews));
  }
};

TEST_F(ReviewRound, MissesInTwoPassagesPutTheirVersesOnTheProgressScreen) {
  openMatch();
  missOnceAndFill();
  ASSERT_TRUE(screenGroups.G_match) << "the second passage follows";
  missOnceAndFill();
  // Two passages with one miss in each must give at least two due verses. The label is then built
  // from the count itself, as a passage may put more than one verse on it.
  const std::size_t due = loadVerseReviews().dueOn(today()).size();
  ASSERT_GE(due, 2u);
  openScreen("progressAndRankingScreen");
  advance(1000);
  EXPECT_NE(driver().find(std::to_string(due) + " verses to review"), nullptr);
}

TEST_F(ReviewRound, WithoutTheAidsNothingIsKeptAndNothingOffered) {
  G.learningAids = 0;
  openMatch();
  missOnceAndFill();
  EXPECT_TRUE(loadVerseReviews().records().empty());
  // Saves a due verse by hand, so the missing button is down to the setting and not to an empty
  // list.
  missedVerses({{43, 1, 1}});
  openScreen("progressAndRankingScreen");
  advance(1000);
  EXPECT_EQ(driver().findNamed("reviewButton"), nullptr);
}

TEST_F(ReviewRound, PlaysEachDueVerseAndTouchesNothingOfTheGame) {
  // Saved in reverse order, 1:3 before 1:1, so that the order of play below can't come from the
  // order of saving.
  missedVerses({{43, 1, 3}, {43, 1, 1}});
  openScreen("progressAndRankingScreen");
  advance(1000);
  ASSERT_NE(driver().find("2 verses to review"), nullptr);
  // Taken after the progress screen has opened, so that whatever opening it does is not counted
  // against the round. The trace counts that follow serve the same purpose for server traffic.
  const Standing before = standing();
  const std::size_t commands = traced("accessDB").size(), pages = traced("page").size();

  ASSERT_EQ(driver().tap("name:reviewButton"), "");
  advance(1500);
  EXPECT_EQ(traced("screen", "reviewRound 43:1:1"), 1) << "Bible order among verses due the same day";
  ASSERT_TRUE(screenGroups.G_match);
  EXPECT_EQ(matchState.currentVersesTitleText, "Review: John 1:1");
  EXPECT_EQ(uiState.iconGroups.size(), 0u) << "no power-ups: they cost gold";
  // Verse 1 is played with one miss and verse 3 without, giving the two outcomes that the schedule
  // is checked for at the end.
  missOnceAndFill();
  EXPECT_EQ(traced("screen", "reviewRound 43:1:3"), 1);
  EXPECT_EQ(matchState.currentVersesTitleText, "Review: John 1:3");
  fillEveryBlank();
  advance(2500);
  // The first of the two entries is the test's own opening of the screen, the second is the return
  // from the round.
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 2) << "back where the round began";
  EXPECT_FALSE(inReviewRound());

  EXPECT_EQ(standing(), before);
  EXPECT_EQ(traced("accessDB").size(), commands);
  EXPECT_EQ(traced("page").size(), pages) << ::testing::PrintToString(traced("page"));

  const VerseReviews after = loadVerseReviews();
  const VerseRecord* missedAgain = after.find({43, 1, 1});
  const VerseRecord* right = after.find({43, 1, 3});
  ASSERT_TRUE(missedAgain && right);
  EXPECT_EQ(missedAgain->schedule.dueDay, today()) << "missed again: due again";
  // One miss from the saved play and one from the round.
  EXPECT_EQ(missedAgain->blanksMissed, 2);
  EXPECT_GT(right->schedule.dueDay, today()) << "filled without a miss: later";
  EXPECT_EQ(right->cleanPlays, 1);
}

TEST_F(ReviewRound, TheReviewsTimeOutTakesNoLifeAndShowsTheMissedWords) {
  missedVerses({{43, 1, 1}});
  const Standing before = standing();
  openScreen("reviewRound", {"43:1:1"});
  advance(800);
  // Steps of 10 ms stop the test within 10 ms of the time running out, so the next wait lands just
  // past two seconds after it. The guard gives up after 100 seconds of game time instead of
  // looping for ever.
  for (int guard = 0; !matchState.timeRanUp && guard < 10000; ++guard) advance(10);
  ASSERT_TRUE(matchState.timeRanUp);
  advance(2010);
  EXPECT_TRUE(missedWordsShowing());
  advance(kMissedWordsMs + 2000);
  // Once here, not twice: this round was opened directly, so the progress screen appears just for
  // the return.
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
  EXPECT_EQ(standing(), before);
  EXPECT_EQ(loadVerseReviews().find({43, 1, 1})->schedule.lapses, 1);
}

}  // namespace
}  // namespace tessaly::testing
