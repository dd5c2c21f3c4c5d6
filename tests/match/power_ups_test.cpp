// The four power-ups as a player buys them: prices, refusals and effects.
#include "match/power_ups.h"

#include <gtest/gtest.h>

#include "base/screen_groups.h"
#include "economy/economy_state.h"
#include "match/answer_judging.h"
#include "match/answer_words.h"
#include "match/match_fixture.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "ui/ui_state.h"

namespace {

using tessaly::economyState;
using tessaly::G;
using tessaly::matchState;
using tessaly::P;
using tessaly::screenGroups;
using tessaly::uiState;
using tessaly::testing::shown;

// Drives the match screen by taps and checks each purchase through the gold left, the countdown
// and the alpha of icons and answers. The helpers read drawn nodes, not flags, so a test sees what
// a player sees. Gold leaves over time, so tests advance about three seconds before reading the
// balance.
class PowerUps : public tessaly::testing::MatchTest {
 protected:
  // Counts answers drawn below full alpha; the 0.99 threshold keeps a float just under one from
  // counting. An answer already used is dimmed as well as one dimmed by the bomb, so the tests
  // subtract or expect both kinds.
  int dimmedAnswers() const {
    int dimmed = 0;
    for (const auto& button : matchState.wordDisplayTextAsAnswerHilightes_D) dimmed += shown(button).alpha < 0.99f;
    return dimmed;
  }
  float iconAlpha(const char* key) const { return shown(uiState.iconGroups.at(key)).alpha; }
  // Taps the centre of the button's drawn bounds; an empty string from the driver means the tap
  // went through. A failed ASSERT here leaves just this helper, and the calling test runs on.
  void pressContinue() {
    ASSERT_TRUE(uiState.continue_B);
    const rt::Bounds b = shown(uiState.continue_B).contentBounds();
    EXPECT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
  }
};

TEST_F(PowerUps, TwoHourglassesAddNinetySecondsForTenGold) {
  openMatch();
  const int before = matchState.countdownTimer;
  tapIcon(tessaly::kHourglassIcon);
  tapIcon(tessaly::kHourglassIcon);
  EXPECT_EQ(matchState.countdownTimer, before + 90);
  // The counter stands one ahead of the taps made: two hourglasses leave it at 3.
  EXPECT_EQ(G.hourglassClicks.number(), 3);
  // Two hourglasses at five gold each take 50 down to 40, read once the coins have had time to
  // leave.
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 40);
}

// Five gold pays for exactly one hourglass. If the price were checked against a balance that drops
// only as the coins leave, the second tap would pass too and add 90 seconds. It adds nothing, and
// the offer screen opens once instead.
TEST_F(PowerUps, AnAcceptedPaymentIsSpentAtOnceSoItCannotBePaidTwice) {
  G.goldCoins = 5;
  openMatch();
  const int before = matchState.countdownTimer;
  tapIcon(tessaly::kHourglassIcon);
  tapIcon(tessaly::kHourglassIcon);  // the five coins of the first are still on their way out
  EXPECT_EQ(matchState.countdownTimer, before + 45);
  EXPECT_EQ(traced("screen", "getMoreLivesAndGold Gold addToGold"), 1);
}

TEST_F(PowerUps, TheBombDimsHalfOfTheOtherAnswersUntilTheNextRightAnswer) {
  openMatch();
  // The bomb needs at least two answers besides the current blank's own, hence three blanks.
  ASSERT_GE(matchState.numberOfBlanks, 3);
  const int others = matchState.numberOfBlanks - 1;
  tapIcon(tessaly::kBombIcon);
  EXPECT_EQ(dimmedAnswers(), tessaly::bombDimCount(others));
  EXPECT_EQ(matchState.howManyToAnswersToDim, tessaly::bombDimCount(others));
  EXPECT_FLOAT_EQ(iconAlpha(tessaly::kBombIcon), 0.35f);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 50 - matchState.costOfBombPowerUp);
  // Dimmed answers cannot be tapped, and the bomb cannot be used again at this blank.
  const double attempted = G.numberOfBlanksAttempted.number();
  // Taps an answer the bomb has just dimmed. The attempted count is the witness: it would rise if
  // the tap were judged as an answer.
  tapAnswer(matchState.positionsListToDim.front());
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), attempted);
  tapIcon(tessaly::kBombIcon);
  advance(3000);
  // The same balance as before the second tap shows that the bomb was charged once.
  EXPECT_EQ(G.goldCoins.number(), 50 - matchState.costOfBombPowerUp);

  tapAnswer(rightAnswer());
  // The right answer lifts the bomb's dimming and restores its icon; the answer just used stays
  // dim.
  EXPECT_EQ(dimmedAnswers(), 1);  // only the answer just used
  EXPECT_FLOAT_EQ(iconAlpha(tessaly::kBombIcon), 1);
}

TEST_F(PowerUps, ABombWithFewerThanTwoOthersBuzzesAndCostsNothing) {
  openMatch();
  // Uses up answers until one besides the current blank's is left. With five blanks, three right
  // answers leave three dimmed, which equals 5 - 2 and ends the loop. The first condition stops it
  // if the blanks run out before that.
  while (matchState.numberOfBlanks - matchState.automationBlanksFilled > 0 &&
         dimmedAnswers() < matchState.numberOfBlanks - 2) {
    tapAnswer(rightAnswer());
    advance(200);
  }
  ASSERT_EQ(matchState.numberOfBlanks - dimmedAnswers(), 2);  // the current blank's answer and one other
  tapIcon(tessaly::kBombIcon);
  // The dimmed count is the same as before the tap, so the refused bomb touched neither remaining
  // answer.
  EXPECT_EQ(dimmedAnswers(), matchState.numberOfBlanks - 2);
  EXPECT_FLOAT_EQ(iconAlpha(tessaly::kBombIcon), 0.35f);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 50);
}

// One purchase of the bolt: where the game runs, the gold before and after, and whether the bolt
// works.
struct BoltCase {
  const char* environment;
  int gold, goldAfter;
  bool struck;
};

class Bolt : public PowerUps, public ::testing::WithParamInterface<BoltCase> {};

// The device cases sit on both sides of the price of ten: 10 gold is just enough and leaves 0,
// while 9 is refused and stays 9. In the simulator 50 stays 50.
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
  EXPECT_EQ(matchState.boltClicked, GetParam().struck);
  // A refusal opens the offer screen once and leaves the match running, so the checks on filled
  // blanks below don't apply.
  if (!GetParam().struck) {
    EXPECT_EQ(traced("screen", "getMoreLivesAndGold Gold addToGold"), 1);
    EXPECT_FALSE(matchState.matchScreenEnding);
    return;
  }
  // Each blanked position must now show its word and hide the blank drawn in its place.
  for (int position : matchState.wordBlankPositionsInLegalWords) {
    const auto* word = matchState.passage->wordOfLegal(position);
    EXPECT_TRUE(shown(word->object).visible);
    EXPECT_FALSE(shown(word->blank).visible);
  }
  EXPECT_EQ(dimmedAnswers(), matchState.numberOfBlanks);
  EXPECT_TRUE(uiState.iconGroups.empty());
  // The bolt fills the blanks without answering them: neither the score nor the attempted count
  // moves, so accuracy is unaffected.
  EXPECT_EQ(G.score.number(), score);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 0);
  // The countdown has stopped; continuing completes the passage.
  const int left = matchState.countdownTimer;
  advance(5000);
  EXPECT_EQ(matchState.countdownTimer, left);
  writeShot("bolt.png");
  // Read before continuing, because the next passage replaces the match state. A passage that ends
  // at verse 4 leaves four entries in the progress list and opens the next at verse 5; this relies
  // on starting from verse 1 with an empty list.
  const int last = matchState.endingVerse;
  pressContinue();
  EXPECT_EQ(P.size(), static_cast<std::size_t>(last));
  advance(200);
  EXPECT_EQ(matchState.passage->firstVerse, last + 1);
}

TEST_F(PowerUps, NothingIsSoldOnceThePassageIsOver) {
  openMatch();
  tapIcon(tessaly::kHourglassIcon);
  fillEveryBlank(200);
  // The icons fade away with the finish; a late tap on where they stood buys nothing.
  EXPECT_TRUE(uiState.iconGroups.empty());
  // Expects a single charge, the hourglass bought at the start; filling the blanks neither costs
  // nor earns gold here.
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), 50 - matchState.costOfTimePowerUp);
}

// A reading position close to a chapter's end, and the position expected once its passage is done.
struct PassageEnd {
  int book, chapter, verse;
  int nextBook, nextChapter, nextVerse;
};

class EndOfBook : public PowerUps, public ::testing::WithParamInterface<PassageEnd> {};

// Each start is within six verses of the chapter's end, so one passage reaches it: John 21:24-25
// leads to Acts 1:1, Revelation 22:20-21 to Genesis 1:1. Genesis 1:30-31 covers the plain step to
// the next chapter of the same book.
INSTANTIATE_TEST_SUITE_P(Books, EndOfBook,
                         ::testing::Values(PassageEnd{43, 21, 24, 44, 1, 1}, PassageEnd{66, 22, 20, 1, 1, 1},
                                           PassageEnd{1, 1, 30, 1, 2, 1}));

TEST_P(EndOfBook, TheLastPassageOfABookLeadsToTheNextOrBackToGenesis) {
  const PassageEnd& c = GetParam();
  // The bolt is free here, so the passage can be finished without regard to gold. The position
  // must be set before the match opens, since the passage is laid out from it.
  G.environment = "simulator";
  G.bookNumber = c.book;
  G.chapter = c.chapter;
  G.verse = c.verse;
  openMatch();
  tapIcon(tessaly::kBoltIcon);
  advance(500);
  pressContinue();
  // The verse the passage began at is now in the progress list; the position and the new passage
  // are read after a short wait.
  EXPECT_TRUE(P.contains(c.book, c.chapter, c.verse));
  advance(200);
  EXPECT_EQ(G.bookNumber.number(), c.nextBook);
  EXPECT_EQ(G.chapter.number(), c.nextChapter);
  EXPECT_EQ(G.verse.number(), c.nextVerse);
  EXPECT_EQ(matchState.passage->book, c.nextBook);
  EXPECT_EQ(matchState.passage->firstVerse, c.nextVerse);
}

}  // namespace

namespace {

struct ScreenSize {
  int w, h;
};

// The power-ups as a player sees them on screens from a small phone to a tall one: prices
// readable and inside their coins, every turning circle on screen and clear of its neighbour's.
class PowerUpIcons : public tessaly::testing::MatchTest, public ::testing::WithParamInterface<ScreenSize> {
 protected:
  // GetParam can already be used in the constructor, so the base fixture gets the screen size
  // before any set-up runs.
  PowerUpIcons() : MatchTest(GetParam().w, GetParam().h) {}
};

INSTANTIATE_TEST_SUITE_P(Screens, PowerUpIcons,
                         ::testing::Values(ScreenSize{540, 960}, ScreenSize{1080, 1920}, ScreenSize{1125, 2436},
                                           ScreenSize{768, 1024}));

// Walks the tree depth first and appends matches to out without clearing it, so one vector can
// gather from several icons. The kind is checked before the cast because other nodes have no
// children to visit. The pointers are borrowed and last only as long as the nodes.
void collectNamed(const rt::Node& node, const std::string& name, std::vector<const rt::Node*>& out) {
  if (node.name == name) out.push_back(&node);
  if (node.kind() != rt::NodeKind::Group) return;
  for (const auto& child : static_cast<const rt::Group&>(node).children()) collectNamed(*child, name, out);
}

TEST_P(PowerUpIcons, PricesAreReadableInTheirCoinsAndCirclesStayApart) {
  openMatch();
  advance(3000);
  std::vector<const rt::Node*> circles;
  // The order of the keys matters: circles are gathered in it, and the overlap check below takes
  // each entry to be left of the next.
  for (const char* key : {tessaly::kBibleIcon, tessaly::kHourglassIcon, tessaly::kBombIcon, tessaly::kBoltIcon}) {
    ASSERT_TRUE(uiState.iconGroups.contains(key)) << key;
    const rt::Group& icon = shown(uiState.iconGroups.at(key));
    // Fresh for each icon, so that exactly one label and one coin can be required, while circles
    // keeps growing to four.
    std::vector<const rt::Node*> labels, coins;
    collectNamed(icon, "cost", labels);
    collectNamed(icon, "costCoin", coins);
    collectNamed(icon, "rotating circles", circles);
    ASSERT_EQ(labels.size(), 1u) << key;
    ASSERT_EQ(coins.size(), 1u) << key;
    const rt::Bounds label = labels[0]->contentBounds(), coin = coins[0]->contentBounds();
    // Two percent of the screen's height: 19.2 pixels on a 960 high screen, 48.72 on one 2436
    // high.
    EXPECT_GE(label.height(), 0.02f * GetParam().h) << key << ": the price is too small to read";
    EXPECT_GE(label.xMin, coin.xMin) << key << ": the price runs out of its coin";
    EXPECT_LE(label.xMax, coin.xMax) << key << ": the price runs out of its coin";
  }
  ASSERT_EQ(circles.size(), 4u);
  // The circles turn: what must stay on screen is the round drawing, not its turned box.
  const auto centreX = [](const rt::Node* n) { return (n->contentBounds().xMin + n->contentBounds().xMax) / 2; };
  // Uses the untransformed box and the node's own scale, which don't change with rotation. The
  // bounds of a square turned by 45 degrees are about 1.41 times as wide and would report false
  // overlaps. The centre can still come from the bounds, as turning about it leaves it in place.
  const auto radius = [](const rt::Node* n) { return n->boxSize().x * n->xScale / 2; };
  for (std::size_t i = 0; i < circles.size(); ++i) {
    EXPECT_GE(centreX(circles[i]) - radius(circles[i]), 0.0f) << "circle " << i << " runs past the left edge";
    EXPECT_LE(centreX(circles[i]) + radius(circles[i]), static_cast<float>(GetParam().w))
        << "circle " << i << " runs past the right edge";
    if (i + 1 < circles.size()) {
      EXPECT_LT(centreX(circles[i]) + radius(circles[i]), centreX(circles[i + 1]) - radius(circles[i + 1]))
          << "circles " << i << " and " << i + 1 << " overlap";
    }
  }
}

// The longest verse of the Bible read in full ends above the continue button.
TEST_F(PowerUps, TheReadingOfALongPassageEndsAboveTheContinueButton) {
  G.bookNumber = 17;
  G.chapter = 8;
  G.verse = 9;
  openMatch();
  tapIcon(tessaly::kBibleIcon);
  advance(1500);
  ASSERT_TRUE(screenGroups.G_read);
  std::vector<const rt::Node*> texts;
  collectNamed(shown(screenGroups.G_read), "readingText", texts);
  ASSERT_EQ(texts.size(), 1u);
  ASSERT_TRUE(uiState.continue_B);
  // The y axis grows downwards, so the text's lowest edge must not be greater than the button's
  // top edge.
  EXPECT_LE(texts[0]->contentBounds().yMax, shown(uiState.continue_B).contentBounds().yMin);
}

}  // namespace
