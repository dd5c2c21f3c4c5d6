/*
 * Drives a match the way a player does, by tapping the middle of whatever is on screen and letting
 * virtual time pass. SetUp prepares the record and the random draw, and openMatch must follow
 * before any tap, since the answers come from matchState. The answer finders turn the current
 * blank into a button number, which tapAnswer presses and fillEveryBlank repeats until no blank is
 * current.
 */
#include "match/match_fixture.h"

#include <algorithm>
#include <filesystem>

#include "effects/fireworks.h"
#include "match/match_state.h"
#include "screens/match_screen.h"
#include "state/gamer_fields.h"
#include "ui/ui_state.h"

namespace tessaly::testing {

void MatchTest::SetUp() {
  GameTest::SetUp();
  setUnsetGamerVariables();
  // The fixed seed makes each run draw the same blanks, which tests naming particular words rely
  // on.
  app().random().seed(7);
  prepareFireworks();
}

void MatchTest::openMatch() {
  matchScreen();
  advance(800);
}

void MatchTest::tapAnswer(int k) {
  const auto* button = matchState.wordDisplayTextAsAnswerHilightes_D.at(static_cast<std::size_t>(k)).get();
  ASSERT_NE(button, nullptr);
  const rt::Bounds b = button->contentBounds();
  EXPECT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
}

int MatchTest::rightAnswer() const {
  if (!matchState.currentBlank) return -1;
  const auto& blanks = matchState.wordBlankPositionsInLegalWords;
  const auto it = std::find(blanks.begin(), blanks.end(), *matchState.currentBlank);
  return it == blanks.end() ? -1 : static_cast<int>(it - blanks.begin());
}

// Buttons that are faded, even slightly, are passed over. Returns -1 when no other full-strength
// button is left, as on the last blank.
int MatchTest::wrongAnswer() const {
  const int right = rightAnswer();
  for (int k = 0; k < matchState.numberOfBlanks; ++k) {
    if (k != right && shown(matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(k)]).alpha > 0.99f)
      return k;
  }
  return -1;
}

void MatchTest::fillEveryBlank(double ms) {
  // A passage has at most five blanks; more taps than that means something covers the answers.
  int taps = 0;
  // The right answer is looked up afresh after each wait, because filling a blank changes which
  // one is current.
  for (int k = rightAnswer(); k >= 0; k = rightAnswer()) {
    ASSERT_LT(++taps, 20) << "the answer words do not take taps";
    tapAnswer(k);
    advance(ms);
  }
}

void MatchTest::tapIcon(const char* key) {
  auto it = uiState.iconGroups.find(key);
  ASSERT_NE(it, uiState.iconGroups.end());
  auto* group = it->second.get();
  ASSERT_NE(group, nullptr);
  const rt::Bounds b = group->contentBounds();
  EXPECT_EQ(driver().tapXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
}

void MatchTest::writeShot(const std::string& name) {
  const auto folder = std::filesystem::path(TESSALY_BINARY_DIR) / "match-shots";
  std::filesystem::create_directories(folder);
  EXPECT_TRUE(app().screenshot(folder / name));
}

}  // namespace tessaly::testing
