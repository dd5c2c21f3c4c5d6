// The match played from the keyboard: the number keys, typing to narrow the answer words,
// the focus ring and the power-up keys do what taps do, and show only while the keyboard is
// in use.
#include "ui/keyboard_play.h"

#include <gtest/gtest.h>

#include <string>

#include "base/screen_groups.h"
#include "match/match_fixture.h"
#include "match/match_keys.h"
#include "match/match_state.h"
#include "match/power_ups.h"
#include "state/gamer_record.h"
#include "ui/ui_state.h"

namespace tessaly::testing {
namespace {

class KeyboardPlay : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    installKeyboardPlay();
    installMatchKeys();
  }
  std::string key(const std::string& name) { return driver().key(name); }
  // The number key that presses answer k.
  std::string numberKeyOf(int k) {
    const auto order = answersInScreenOrder();
    for (std::size_t n = 0; n < order.size(); ++n) {
      if (order[n] == k) return std::to_string(n + 1);
    }
    return {};
  }
  std::string labelOf(int k) {
    return shown(matchState.wordDisplayTextAsAnswers_D[static_cast<std::size_t>(k)]).text();
  }
};

TEST_F(KeyboardPlay, NumberKeysPressTheAnswersInTheirOrderOnScreen) {
  openMatch();
  const auto order = answersInScreenOrder();
  ASSERT_EQ(order.size(), static_cast<std::size_t>(matchState.numberOfBlanks));
  for (std::size_t n = 1; n < order.size(); ++n) {
    const rt::Bounds a =
        shown(matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(order[n - 1])]).contentBounds();
    const rt::Bounds b =
        shown(matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(order[n])]).contentBounds();
    EXPECT_TRUE(a.yMin < b.yMin - 1 || (std::abs(a.yMin - b.yMin) <= 1 && a.xMin < b.xMin)) << n;
  }
  const int blanks = matchState.numberOfBlanks;
  for (int k = rightAnswer(); k >= 0; k = rightAnswer()) {
    EXPECT_EQ(key(numberKeyOf(k)), "");
    advance(300);
  }
  EXPECT_EQ(G.numberOfBlanksFilledCorrectly.number(), blanks);
  EXPECT_EQ(G.accuracy.number(), 100);
  EXPECT_TRUE(matchState.matchScreenEnding);
}

TEST_F(KeyboardPlay, AWrongNumberCostsALifeAsAWrongTapDoes) {
  openMatch();
  const int wrong = wrongAnswer();
  ASSERT_GE(wrong, 0);
  key(numberKeyOf(wrong));
  advance(1000);
  EXPECT_EQ(G.lives.number(), 6);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 1);
  // A number past the last answer does nothing.
  EXPECT_EQ(key("9"), "");
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 1);
}

TEST_F(KeyboardPlay, TypedLettersNarrowTheAnswersUntilOneIsLeft) {
  openMatch();  // seed 7: God, made, nothing, men
  ASSERT_EQ(labelOf(rightAnswer()), "God");
  key("m");
  EXPECT_EQ(matchState.typedLetters, "m");  // made and men
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 0);
  key("x");  // no word begins "mx": not taken
  EXPECT_EQ(matchState.typedLetters, "m");
  key("Backspace");
  EXPECT_EQ(matchState.typedLetters, "");
  EXPECT_EQ(driver().type("G"), "");  // typed text is the same as keys, in either case
  EXPECT_EQ(matchState.typedLetters, "");
  EXPECT_EQ(G.numberOfBlanksFilledCorrectly.number(), 1);
  advance(300);
  key("m");
  key("Enter");  // the first of several on screen
  advance(300);
  EXPECT_EQ(matchState.typedLetters, "");
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 2);
}

TEST_F(KeyboardPlay, TabAndEnterReachEveryAnswerAndPressIt) {
  openMatch();
  const auto targets = keyboardTargets();
  for (const auto& answer : matchState.wordDisplayTextAsAnswerHilightes_D) {
    EXPECT_NE(std::find(targets.begin(), targets.end(), answer.get()), targets.end());
  }
  EXPECT_NE(std::find(targets.begin(), targets.end(), uiState.close_D.get()), targets.end());
  rt::Node* right = matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(rightAnswer())].get();
  for (std::size_t i = 0; i < targets.size() && keyboardFocus() != right; ++i) key("Tab");
  ASSERT_EQ(keyboardFocus(), right);
  key("Shift+Tab");
  EXPECT_NE(keyboardFocus(), right);
  key("Tab");
  key("Enter");
  EXPECT_EQ(G.numberOfBlanksFilledCorrectly.number(), 1);
}

TEST_F(KeyboardPlay, TheRingAndHintsShowOnlyWhileTheKeyboardIsInUse) {
  openMatch();
  const std::string before = driver().dumpText();
  EXPECT_EQ(find("name:focusRing"), nullptr);
  key("Tab");
  EXPECT_NE(find("name:focusRing"), nullptr);
  EXPECT_NE(find("F1"), nullptr);
  EXPECT_NE(find("1"), nullptr);
  // A tap puts the mouse back in charge: the ring and the hints go at the next frame.
  driver().tapXY(5, 500);
  advance(20);
  EXPECT_EQ(find("name:focusRing"), nullptr);
  EXPECT_EQ(find("F1"), nullptr);
}

TEST_F(KeyboardPlay, PowerUpKeysPressTheIcons) {
  openMatch();
  const double gold = G.goldCoins.number();
  const int seconds = matchState.countdownTimer;
  key("F2");  // the hourglass
  EXPECT_EQ(matchState.countdownTimer, seconds + 45);
  advance(3000);
  EXPECT_EQ(G.goldCoins.number(), gold - matchState.costOfTimePowerUp);
  key("F1");  // the Bible reading
  advance(100);
  EXPECT_TRUE(matchState.readMode);
}

// Up and Down belong to the passage, longer here than its area: they scroll it a line and
// leave the ring where it is, so Down from the close button never reaches the bolt. Left and
// Right move the ring.
TEST_F(KeyboardPlay, UpAndDownScrollThePassageAndLeaveTheRing) {
  openMatch();
  const rt::Group& verses = shown(matchState.G_showVerses);
  const float line = static_cast<float>(matchState.display_lineHeight);
  const double gold = G.goldCoins.number();
  key("Shift+Tab");  // the close button is the last stop
  ASSERT_EQ(keyboardFocus(), uiState.close_D.get());
  key("Down");
  key("Down");
  EXPECT_FLOAT_EQ(verses.y, -2 * line);
  EXPECT_EQ(keyboardFocus(), uiState.close_D.get());
  key("Up");
  EXPECT_FLOAT_EQ(verses.y, -line);
  key("Up");
  key("Up");
  EXPECT_FLOAT_EQ(verses.y, 0) << "never below its place";
  EXPECT_EQ(keyboardFocus(), uiState.close_D.get());
  advance(100);
  EXPECT_EQ(G.goldCoins.number(), gold);

  key("Tab");
  rt::Node* first = keyboardFocus();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first,
            matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(answersInScreenOrder()[0])].get());
  key("Right");
  rt::Node* right = keyboardFocus();
  EXPECT_NE(right, first);
  EXPECT_EQ(right ? right->name : "", "answerButton");
  key("Left");
  EXPECT_NE(keyboardFocus(), right);
  EXPECT_EQ(keyboardFocus() ? keyboardFocus()->name : "", "answerButton");
}

// The reading overlay closed from the keyboard leaves the player in the passage: Enter with no
// ring shows it on the first answer, and Space then answers; nothing leaves or buys.
TEST_F(KeyboardPlay, AfterTheReadingOverlayTheKeysStayInThePassage) {
  openMatch();
  key("F1");
  advance(1500);
  ASSERT_TRUE(matchState.readMode);
  const double gold = G.goldCoins.number();
  key("Enter");  // the overlay's continue is its main action
  advance(500);
  ASSERT_FALSE(matchState.readMode);
  key("Enter");
  const int first = answersInScreenOrder()[0];
  EXPECT_EQ(keyboardFocus(), matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(first)].get());
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 0);
  key("Space");
  advance(1000);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), 1);
  EXPECT_EQ(traced("screen", "titleScreen"), 0);
  EXPECT_TRUE(screenGroups.G_match.present());
  EXPECT_EQ(G.goldCoins.number(), gold);
}

TEST_F(KeyboardPlay, EscapeIsTheCloseButton) {
  openMatch();
  key("Escape");
  advance(100);
  EXPECT_EQ(traced("screen", "titleScreen"), 1);
}

TEST_F(KeyboardPlay, TheCalmerCountdownRunsAtHalfSpeed) {
  G.calmCountdown = 1;
  openMatch();
  const int start = matchState.countdownTimer;
  advance(10000);
  EXPECT_EQ(matchState.countdownTimer, start - 5);
}

}  // namespace
}  // namespace tessaly::testing
