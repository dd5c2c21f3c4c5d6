// A new player's first passages, played as a player would: every right answer, wrong taps, the
// score in steps, the fireworks and the next passage.
#include <gtest/gtest.h>

#include <string>

#include "base/screen_groups.h"
#include "bible/verse_lookup.h"
#include "economy/economy_state.h"
#include "effects/effects_state.h"
#include "match/completion.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "match/verse_display.h"
#include "state/book_counters.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"

namespace {

using tessaly::C;
using tessaly::economyState;
using tessaly::effectsState;
using tessaly::G;
using tessaly::matchState;
using tessaly::P;
using tessaly::screenGroups;
using tessaly::testing::shown;

class FirstPassage : public tessaly::testing::MatchTest {
 protected:
  bool fireworkShowing() const {
    const auto* stars = effectsState.G_stars.get();
    if (!stars) return false;
    for (const auto& firework : stars->children()) {
      if (firework->visible) return true;
    }
    return false;
  }
};

TEST_F(FirstPassage, ANewPlayerFillsJohnOneOnAColourScreenAndGoesOnFromTheNextVerse) {
  openMatch();
  ASSERT_NE(matchState.passage, nullptr);
  EXPECT_TRUE(matchState.passage->colourScreen);
  EXPECT_EQ(matchState.currentVersesTitleText.rfind("John 1:1-", 0), 0u) << matchState.currentVersesTitleText;
  ASSERT_GT(matchState.numberOfBlanks, 0);
  // Each blank wears the next fill of the list, and its answer wears the blank's fill.
  for (int k = 0; k < matchState.numberOfBlanks; ++k) {
    const auto i = static_cast<std::size_t>(k);
    const auto* word = matchState.passage->wordOfLegal(matchState.wordBlankPositionsInLegalWords[i]);
    ASSERT_NE(word, nullptr);
    EXPECT_EQ(shown(word->blank).fill.color, matchState.fillColors[i]);
    EXPECT_EQ(shown(matchState.wordDisplayTextAsAnswerHilightes_D[i]).fill.color, matchState.fillColors[i]);
    EXPECT_EQ(shown(matchState.wordDisplayTextAsAnswers_D[i]).text(),
              tessaly::removeLeadingAndTrailingPunctuationMarks(word->text));
  }
  writeShot("colour-screen.png");

  const int last = matchState.endingVerse;
  const int blanks = matchState.numberOfBlanks;
  // The score rises in steps of one, 20 ms apart.
  tapAnswer(rightAnswer());
  EXPECT_EQ(G.score.number(), 1);
  advance(20);
  EXPECT_EQ(G.score.number(), 2);
  advance(80);
  EXPECT_EQ(G.score.number(), 5);
  fillEveryBlank(200);
  EXPECT_TRUE(matchState.matchScreenEnding);
  EXPECT_GE(G.score.number(), 5.0 * blanks);
  EXPECT_EQ(G.numberOfBlanksFilledCorrectly.number(), blanks);
  EXPECT_EQ(G.accuracy.number(), 100);
  advance(1000);
  EXPECT_TRUE(fireworkShowing());

  // Recorded at once; the next passage comes 1.5 s after the last blank.
  EXPECT_EQ(P.size(), static_cast<std::size_t>(last));
  EXPECT_TRUE(P.contains(43, 1, last));
  EXPECT_EQ(C[43], last);
  EXPECT_EQ(G.screensPlayed.number(), 1);
  advance(600);
  EXPECT_EQ(G.verse.number(), last + 1);
  EXPECT_EQ(matchState.currentVersesTitleText.rfind("John 1:" + std::to_string(last + 1), 0), 0u)
      << matchState.currentVersesTitleText;
  EXPECT_FALSE(matchState.passage->colourScreen);
  advance(800);
  writeShot("plain-screen.png");
}

TEST_F(FirstPassage, WrongTapsAtOneBlankCostOneLifeAndOneAttempt) {
  openMatch();
  ASSERT_GE(matchState.numberOfBlanks, 2);
  const int wrong = wrongAnswer();
  for (int tap = 0; tap < 3; ++tap) tapAnswer(wrong);
  advance(1000);
  EXPECT_EQ(G.lives.number(), 6);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 1);
  EXPECT_EQ(shown(matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(wrong)]).alpha,
            1);  // still active

  tapAnswer(rightAnswer());
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 2);
  EXPECT_EQ(G.numberOfBlanksFilledCorrectly.number(), 1);
  EXPECT_EQ(G.accuracy.number(), 50);
  // The next blank may cost a life again.
  tapAnswer(wrongAnswer() >= 0 ? wrongAnswer() : rightAnswer());
  advance(1000);
  EXPECT_EQ(G.lives.number(), matchState.numberOfBlanks > 2 ? 5 : 6);
}

TEST_F(FirstPassage, UsedAnswersNoLongerCount) {
  openMatch();
  const int first = rightAnswer();
  tapAnswer(first);
  const double attempted = G.numberOfBlanksAttempted.number();
  tapAnswer(first);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), attempted);
}

TEST_F(FirstPassage, EveryThirdPassageLeadsToTheProgressScreen) {
  G.screensPlayed = 2;
  openMatch();
  EXPECT_FALSE(matchState.passage->colourScreen);
  const int last = matchState.endingVerse;
  fillEveryBlank(200);
  // The position moves on at once; the progress screen opens after the delay.
  EXPECT_EQ(G.verse.number(), last + 1);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 0);
  advance(1500);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
  EXPECT_TRUE(screenGroups.G_progress);
  // Back to play: the next passage comes on a colour screen.
  tessaly::go2AfterProgressRankingScreen();
  advance(1000);
  EXPECT_TRUE(matchState.passage->colourScreen);
  EXPECT_EQ(matchState.passage->firstVerse, last + 1);

  // The fourth passage sets up the next one on the same screen.
  fillEveryBlank(200);
  advance(1600);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
}

TEST_F(FirstPassage, AMatchOpenedWithoutALifeOffersLivesAndHoldsTheCountdown) {
  G.lives = 0;
  openMatch();
  EXPECT_EQ(traced("screen", "getMoreLivesAndGold Lives matchScreen"), 1);
  const int shown = matchState.countdownTimer;
  advance(3000);
  EXPECT_EQ(matchState.countdownTimer, shown);  // the countdown does not run without a life
}

TEST_F(FirstPassage, APassageFinishedWithoutALifeLeadsToTheProgressScreen) {
  openMatch();
  G.lives = 0;  // the last life went on this passage
  fillEveryBlank(200);
  advance(1500);
  EXPECT_EQ(traced("screen", "progressAndRankingScreen"), 1);
}

TEST_F(FirstPassage, APassageAlreadyInTheProgressAddsNothingButStillCounts) {
  for (int verse = 1; verse <= 7; ++verse) P.add(tessaly::verseText(43, 1, verse));
  C.set(43, 7);
  openMatch();
  fillEveryBlank(200);
  EXPECT_EQ(P.size(), 7u);
  EXPECT_EQ(C[43], 7);
  EXPECT_EQ(G.screensPlayed.number(), 1);
  EXPECT_EQ(traced("accessDB", "reportProgress"), 0);
}

TEST_F(FirstPassage, EachNewVerseIsReportedOnce) {
  P.add(tessaly::verseText(43, 1, 2));
  openMatch();
  fillEveryBlank(200);
  EXPECT_EQ(traced("accessDB", "reportProgress"), matchState.endingVerse - 1);
}

}  // namespace
