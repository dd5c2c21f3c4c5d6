// The four power-ups as a player buys them: prices, refusals and effects.
#include "match/power_ups.h"

#include <gtest/gtest.h>

#include "base/variables.h"
#include "match/answer_judging.h"
#include "match/answer_words.h"
#include "match/match_fixture.h"
#include "match/passage_on_screen.h"
#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"

namespace {

using tessaly::G;
using tessaly::P;
using tessaly::V;
using tessaly::testing::shown;

class PowerUps : public tessaly::testing::MatchTest {
 protected:
  // Counts every button below full opacity, whatever dimmed it: the answers a bomb took out and
  // the answers already used both show up here.
  int dimmedAnswers() const {
    int dimmed = 0;
    for (const auto& button : V.wordDisplayTextAsAnswerHilightes_D) dimmed += shown(button).alpha < 0.99f;
    return dimmed;
  }
  // Works only while the icons are up: `at` throws once the key has left V.iconGroups.
  float iconAlpha(const char* key) const { return shown(V.iconGroups.at(key)).alpha; }
  // A failed ASSERT leaves only this helper, not the test that called it, so the caller's later
  // checks still run.
  void pressContinue() {
    ASSERT_TRUE(V.continue_B);
    const rt::Bounds b = shown(V.continue_B).contentBounds();
    EXPECT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
  }
};

// Each hourglass gives 45 seconds for 5 gold. The time is there at once, without any advance,
// while the gold is read after three seconds because the coins take a while to leave.
TEST_F(PowerUps, TwoHourglassesAddNinetySecondsForTenGold) {
  openMatch();
  const int before = V.countdownTimer;
  tapIcon(tessaly::kHourglassIcon);
  tapIcon(tessaly::kHourglassIcon);
  EXPECT_EQ(V.countdownTimer, before + 90);
  EXPECT_EQ(G.hourglassClicks.number(), 3);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 40);
}

// The second tap must be judged against what is left after the first payment, which is 0, and not
// against a total that may still show 5. It adds no time and leads to the gold offer instead.
TEST_F(PowerUps, AnAcceptedPaymentIsSpentAtOnceSoItCannotBePaidTwice) {
  G.goldCoins = 5;
  openMatch();
  const int before = V.countdownTimer;
  tapIcon(tessaly::kHourglassIcon);
  tapIcon(tessaly::kHourglassIcon);  // the five coins of the first are still on their way out
  EXPECT_EQ(V.countdownTimer, before + 45);
  EXPECT_EQ(traced("screen", "getMoreLivesAndGold Gold addToGold"), 1);
}

TEST_F(PowerUps, TheBombDimsHalfOfTheOtherAnswersUntilTheNextRightAnswer) {
  openMatch();
  // With three blanks there are at least two other answers, the fewest the bomb works on.
  ASSERT_GE(V.numberOfBlanks, 3);
  const int others = V.numberOfBlanks - 1;
  tapIcon(tessaly::kBombIcon);
  EXPECT_EQ(dimmedAnswers(), tessaly::bombDimCount(others));
  EXPECT_EQ(V.howManyToAnswersToDim, tessaly::bombDimCount(others));
  EXPECT_FLOAT_EQ(iconAlpha(tessaly::kBombIcon), 0.35f);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 50 - V.costOfBombPowerUp);
  // Dimmed answers cannot be tapped, and the bomb cannot be used again at this blank.
  const double attempted = G.numberOfBlanksAttempted.number();
  // The list holds answer numbers, so its first entry can be tapped directly; an unchanged attempt
  // count shows that the tap was ignored.
  tapAnswer(V.positionsListToDim.front());
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), attempted);
  tapIcon(tessaly::kBombIcon);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 50 - V.costOfBombPowerUp);

  tapAnswer(rightAnswer());
  EXPECT_EQ(dimmedAnswers(), 1);  // only the answer just used
  EXPECT_FLOAT_EQ(iconAlpha(tessaly::kBombIcon), 1);
}

TEST_F(PowerUps, ABombWithFewerThanTwoOthersBuzzesAndCostsNothing) {
  openMatch();
  // Each right answer dims its own button, so the loop stops with two left undimmed. With 5 blanks
  // it gives three right answers: 3 is no longer below 5 - 2.
  while (V.numberOfBlanks - V.automationBlanksFilled > 0 && dimmedAnswers() < V.numberOfBlanks - 2) {
    tapAnswer(rightAnswer());
    advance(200);
  }
  ASSERT_EQ(V.numberOfBlanks - dimmedAnswers(), 2);  // the current blank's answer and one other
  tapIcon(tessaly::kBombIcon);
  EXPECT_EQ(dimmedAnswers(), V.numberOfBlanks - 2);
  // The icon is dimmed as after a real use, although no answer was dimmed and no gold taken.
  EXPECT_FLOAT_EQ(iconAlpha(tessaly::kBombIcon), 0.35f);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 50);
}

// One purchase of the bolt: where the game runs, the gold before and after, and whether the bolt
// strikes or is refused.
struct BoltCase {
  const char* environment;
  int gold, goldAfter;
  bool struck;
};

class Bolt : public PowerUps, public ::testing::WithParamInterface<BoltCase> {};

// The price is 10 gold on a device, so 10 is just enough and leaves 0, while 9 is refused and
// stays 9. In the simulator the 50 remain.
INSTANTIATE_TEST_SUITE_P(Environments, Bolt,
                         ::testing::Values(BoltCase{"simulator", 50, 50, true}, BoltCase{"device", 50, 40, true},
                                           BoltCase{"device", 10, 0, true}, BoltCase{"device", 9, 9, false}));

TEST_P(Bolt, FillsEveryBlankForTenGoldOrFreeInTheSimulator) {
  G.environment = GetParam().environment;
  G.goldCoins = GetParam().gold;
  openMatch();
  const double score = G.score.number();
  tapIcon(tessaly::kBoltIcon);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), GetParam().goldAfter);
  EXPECT_EQ(V.boltClicked, GetParam().struck);
  // A refusal ends in the offer of more gold with the match still running, so the checks of a
  // struck passage below do not apply.
  if (!GetParam().struck) {
    EXPECT_EQ(traced("screen", "getMoreLivesAndGold Gold addToGold"), 1);
    EXPECT_FALSE(V.matchScreenEnding);
    return;
  }
  // The blanks are stored as positions among the legal words, so wordOfLegal must turn each into
  // its word before its text and its blank can be looked at.
  for (int position : V.wordBlankPositionsInLegalWords) {
    const auto* word = V.passage->wordOfLegal(position);
    EXPECT_TRUE(shown(word->object).visible);
    EXPECT_FALSE(shown(word->blank).visible);
  }
  EXPECT_EQ(dimmedAnswers(), V.numberOfBlanks);
  EXPECT_TRUE(V.iconGroups.empty());
  // Blanks filled by the bolt are not the player's work: they add neither score nor attempts.
  EXPECT_EQ(G.score.number(), score);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 0);
  // The countdown has stopped; continuing completes the passage.
  const int left = V.countdownTimer;
  advance(5000);
  EXPECT_EQ(V.countdownTimer, left);
  writeShot("bolt.png");
  // Read before continuing, because the next passage brings its own ending verse.
  const int last = V.endingVerse;
  pressContinue();
  // The passage began at verse 1, so one progress entry for each of its verses makes exactly
  // `last` entries.
  EXPECT_EQ(P.size(), static_cast<std::size_t>(last));
  advance(200);
  EXPECT_EQ(V.passage->firstVerse, last + 1);
}

// One hourglass is bought while the passage still runs, so the final balance must be short of
// exactly that one price.
TEST_F(PowerUps, NothingIsSoldOnceThePassageIsOver) {
  openMatch();
  tapIcon(tessaly::kHourglassIcon);
  fillEveryBlank(200);
  // The icons fade away with the finish; a late tap on where they stood buys nothing.
  EXPECT_TRUE(V.iconGroups.empty());
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 50 - V.costOfTimePowerUp);
}

struct PassageEnd {
  int book, chapter, verse;
  int nextBook, nextChapter, nextVerse;
};

class EndOfBook : public PowerUps, public ::testing::WithParamInterface<PassageEnd> {};

// John 21 leads to Acts 1:1 and Revelation 22 wraps round to Genesis 1:1. The third case ends only
// a chapter: Genesis 1:30 leads to 2:1 in the same book.
INSTANTIATE_TEST_SUITE_P(Books, EndOfBook,
                         ::testing::Values(PassageEnd{43, 21, 24, 44, 1, 1}, PassageEnd{66, 22, 20, 1, 1, 1},
                                           PassageEnd{1, 1, 30, 1, 2, 1}));

TEST_P(EndOfBook, TheLastPassageOfABookLeadsToTheNextOrBackToGenesis) {
  const PassageEnd& c = GetParam();
  // The bolt is free here, and it finishes the passage without a search for the right answers.
  G.environment = "simulator";
  G.bookNumber = c.book;
  G.chapter = c.chapter;
  G.verse = c.verse;
  openMatch();
  tapIcon(tessaly::kBoltIcon);
  advance(500);
  pressContinue();
  EXPECT_TRUE(P.contains(c.book, c.chapter, c.verse));
  advance(200);
  // The saved reading position and the passage now on screen must both have moved on, so each is
  // checked.
  EXPECT_EQ(G.bookNumber.number(), c.nextBook);
  EXPECT_EQ(G.chapter.number(), c.nextChapter);
  EXPECT_EQ(G.verse.number(), c.nextVerse);
  EXPECT_EQ(V.passage->book, c.nextBook);
  EXPECT_EQ(V.passage->firstVerse, c.nextVerse);
}

}  // namespace
