// The learning aids and plain answers on the virtual clock, each on and off: the missed words
// after a time-out and after the wrong answer that takes the last life, shown for a moment a
// tap or Enter cuts short; the right answer marked after a wrong one; and answer buttons that
// no longer wear their blanks' colours.
#include "match/learning_aids.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "base/layout_units.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "runtime/core/loop.h"
#include "state/gamer_record.h"
#include "state/verse_reviews.h"
#include "ui/keyboard_play.h"

namespace tessaly::testing {
namespace {

// The helpers below share filledBlank: the answer number they leave out when they look at the open
// blanks. At -1, its starting value, no blank is left out. A test that fills a blank before
// calling them must record it here, as runOutOfTime does, and one that fills further blanks needs
// more than this single number.
class LearningAids : public MatchTest {
 protected:
  // The words of the blanks not filled, as the passage holds them.
  std::vector<const rt::Text*> openBlankWords() {
    std::vector<const rt::Text*> words;
    for (std::size_t k = 0; k < matchState.wordBlankPositionsInLegalWords.size(); ++k) {
      if (static_cast<int>(k) == filledBlank) continue;
      // The answer number k and the blank share one index: position k in
      // wordBlankPositionsInLegalWords leads to the passage word, whose own text object is what
      // gets shown or hidden.
      PassageWord* word = matchState.passage->wordOfLegal(matchState.wordBlankPositionsInLegalWords[k]);
      if (word && word->object.get()) words.push_back(word->object.get());
    }
    return words;
  }
  // An empty list counts as a failure, so the check cannot pass merely because there was no word
  // to look at. Each word must be both visible and in kMissedWordColour; a visible word in the
  // passage's usual colour fails.
  bool everyOpenWordShownInTheMissedColour() {
    const std::vector<const rt::Text*> words = openBlankWords();
    if (words.empty()) return false;
    for (const rt::Text* text : words) {
      if (!text->visible || !(text->fill.color == kMissedWordColour)) return false;
    }
    return true;
  }
  // With no open blank this returns true, unlike the check above.
  bool everyOpenWordHidden() {
    for (const rt::Text* text : openBlankWords()) {
      if (text->visible) return false;
    }
    return true;
  }
  // Fills the first blank and lets the clock run out; returns the moment it did.
  double runOutOfTime() {
    G.hourglassClicks = 3;  // no hint pauses the clock
    openMatch();
    filledBlank = rightAnswer();
    tapAnswer(filledBlank);
    // Steps of 10 ms place the returned moment within 10 ms of the flag being set. The guard ends
    // the wait after 10,000 steps, 100 seconds of virtual time, so a clock that never runs out
    // fails the expectation below instead of hanging the test.
    for (int guard = 0; !matchState.timeRanUp && guard < 10000; ++guard) advance(10);
    EXPECT_TRUE(matchState.timeRanUp);
    return loop().now();
  }
  int filledBlank = -1;
};

TEST_F(LearningAids, OffTheTimeOutGoesStraightOnWithTheBlanksStillBlank) {
  const double ranOut = runOutOfTime();
  // Counting from the returned moment rather than from now keeps the target fixed at 2000 ms after
  // the time-out, even if a step is later added in between.
  advance(ranOut + 2000 - loop().now());
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
  EXPECT_FALSE(missedWordsShowing());
}

TEST_F(LearningAids, OnTheTimeOutShowsTheMissedWordsForAMomentThenGoesOn) {
  G.learningAids = 1;
  const double ranOut = runOutOfTime();
  // The two steps of 1999 and 1 ms pin the change to the 2000 ms mark: words still hidden just
  // before it, shown on it. The steps of kMissedWordsMs - 1 and 1 further down pin the end of the
  // moment in the same way.
  advance(ranOut + 1999 - loop().now());
  EXPECT_TRUE(everyOpenWordHidden()) << "the banner falls first";
  advance(1);
  EXPECT_TRUE(missedWordsShowing());
  EXPECT_TRUE(everyOpenWordShownInTheMissedColour());
  EXPECT_NE(driver().find("The missed words. Tap to go on."), nullptr);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 0);
  advance(kMissedWordsMs - 1);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 0);
  advance(1);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
  EXPECT_FALSE(missedWordsShowing());
  // As without the aids: nothing recorded, the same passage comes again.
  EXPECT_EQ(G.screensPlayed.number(), 0);
  EXPECT_EQ(G.verse.number(), 1);
  // Waiting a whole further moment would bring out a second timer firing, which would raise the
  // traced count to 2.
  advance(kMissedWordsMs);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1) << "the moment's own timer goes on only once";
}

// Each case once with the setting (or the way) off and once on.
class LearningAidsEither : public LearningAids, public ::testing::WithParamInterface<bool> {};
INSTANTIATE_TEST_SUITE_P(OffAndOn, LearningAidsEither, ::testing::Bool());

TEST_P(LearningAidsEither, ATapOrEnterCutsTheMomentShort) {
  {
    const bool byKey = GetParam();
    G.learningAids = 1;
    // The key handling is installed for the Enter run alone, and before the match opens; the tap
    // run has to work without it.
    if (byKey) installKeyboardPlay();
    const double ranOut = runOutOfTime();
    // The words appear 2000 ms after the time-out, so at 2500 they have been up for 500 ms and the
    // input arrives in the middle of the moment.
    advance(ranOut + 2500 - loop().now());
    ASSERT_TRUE(missedWordsShowing());
    if (byKey) {
      EXPECT_EQ(driver().key("Enter"), "");
    } else {
      EXPECT_EQ(driver().tapXY(static_cast<float>(layoutUnits.MW), static_cast<float>(layoutUnits.H * 0.3)), "");
    }
    advance(20);
    EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
  }
}

TEST_P(LearningAidsEither, AWrongAnswerMarksTheRightOneForAMomentOnlyWithTheAidsOn) {
  {
    const bool on = GetParam();
    G.learningAids = on ? 1 : 0;
    G.hourglassClicks = 3;
    openMatch();
    // Taken before the wrong tap, so the mark is compared with the answer that was right at the
    // time of that tap.
    const int right = rightAnswer();
    tapAnswer(wrongAnswer());
    advance(20);
    const rt::Node* mark = driver().findNamed("rightAnswerMark");
    // This has to be an assertion, not an expectation, because the mark is dereferenced below when
    // the aids are on.
    ASSERT_EQ(mark != nullptr, on);
    if (on) {
      const rt::Bounds b = mark->contentBounds();
      const rt::Bounds button =
          shown(matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(right)]).contentBounds();
      // The mark must reach past the button on all four sides, framing it rather than covering
      // part of it.
      EXPECT_TRUE(b.xMin < button.xMin && b.xMax > button.xMax && b.yMin < button.yMin && b.yMax > button.yMax);
    }
    advance(kRightAnswerMarkMs);
    EXPECT_EQ(driver().findNamed("rightAnswerMark"), nullptr);
    EXPECT_EQ(G.lives.number(), 6);
    EXPECT_FALSE(missedWordsShowing()) << "six lives left: the passage goes on";
  }
}

// No blank is filled here, so filledBlank stays -1 and the helpers look at every blank. The words
// come up within 20 ms of the tap, without the 2000 ms wait that follows a time-out.
TEST_F(LearningAids, TheWrongAnswerThatTakesTheLastLifeShowsTheMissedWordsBeforeTheLifeGoes) {
  G.learningAids = 1;
  G.lives = 1;
  G.hourglassClicks = 3;
  openMatch();
  tapAnswer(wrongAnswer());
  advance(20);
  EXPECT_TRUE(missedWordsShowing());
  EXPECT_TRUE(everyOpenWordShownInTheMissedColour());
  EXPECT_EQ(G.lives.number(), 1);
  const int clock = matchState.countdownTimer;
  advance(kMissedWordsMs / 2);
  EXPECT_EQ(matchState.countdownTimer, clock) << "the clock is held while the words are shown";
  EXPECT_EQ(traced("screen", "getMoreLivesAndGold Lives AddToLives"), 0);
  // The second half of the moment ends the showing; the extra 1500 ms leave time for the life to
  // go and the screen offering lives to open.
  advance(kMissedWordsMs / 2 + 1500);
  EXPECT_FALSE(missedWordsShowing());
  EXPECT_TRUE(everyOpenWordHidden()) << "bought lives go on with the blanks as they were";
  EXPECT_EQ(G.lives.number(), 0);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 1);
  EXPECT_EQ(traced("screen", "getMoreLivesAndGold Lives AddToLives"), 1);
  // Every verse with a blank still open is kept for review, whether or not lives are bought.
  std::set<int> openVerses;
  for (int position : matchState.wordBlankPositionsInLegalWords) {
    const PassageWord* word = matchState.passage->wordOfLegal(position);
    // The words are hidden again by now, so an invisible word is a blank still open. The verse
    // stored with a word is an offset from firstVerse: offset 2 in a passage starting at verse 1
    // means verse 3. A set is used because two blanks may lie in one verse.
    if (word && !word->object.get()->visible) {
      openVerses.insert(matchState.passage->firstVerse +
                        matchState.passage->legalWords[static_cast<std::size_t>(position)].verse);
    }
  }
  std::set<int> kept;
  for (const VerseRecord& r : loadVerseReviews().records()) kept.insert(r.verse.verse);
  EXPECT_EQ(kept, openVerses);
}

TEST_F(LearningAids, OffTheLastLifeGoesAtOnce) {
  G.lives = 1;
  G.hourglassClicks = 3;
  openMatch();
  tapAnswer(wrongAnswer());
  advance(1500);
  EXPECT_FALSE(missedWordsShowing());
  EXPECT_EQ(G.lives.number(), 0);
  EXPECT_EQ(traced("screen", "getMoreLivesAndGold Lives AddToLives"), 1);
}

TEST_P(LearningAidsEither, PlainAnswersTakeOneColourAndTheBlanksKeepTheirs) {
  {
    const bool plain = GetParam();
    G.plainAnswers = plain ? 1 : 0;
    openMatch();
    // The comparison needs a coloured screen, where colorsFilled holds the fill of each blank. The
    // setting may change the answer button alone; the blank is checked against the same entry in
    // both runs.
    ASSERT_TRUE(matchState.passage->colourScreen) << "a new player's first passage is a coloured one";
    for (std::size_t k = 0; k < matchState.wordDisplayTextAsAnswerHilightes_D.size(); ++k) {
      const rt::Color button = shown(matchState.wordDisplayTextAsAnswerHilightes_D[k]).fill.color;
      EXPECT_EQ(button, plain ? layoutUnits.color0a : matchState.colorsFilled[k]) << k;
      const PassageWord* word = matchState.passage->wordOfLegal(matchState.wordBlankPositionsInLegalWords[k]);
      ASSERT_NE(word, nullptr);
      EXPECT_EQ(shown(word->blank).fill.color, matchState.colorsFilled[k]) << k;
    }
  }
}

}  // namespace
}  // namespace tessaly::testing
