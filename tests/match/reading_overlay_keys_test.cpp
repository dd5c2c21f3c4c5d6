// The Bible reading over the match, played from the keyboard: the answers' number badges stay
// away while the passage is read, and come back with the answers.
#include <gtest/gtest.h>

#include <string>

#include "base/screen_groups.h"
#include "match/match_fixture.h"
#include "match/match_keys.h"
#include "match/match_state.h"
#include "match/power_ups.h"
#include "state/gamer_record.h"
#include "ui/keyboard_play.h"
#include "ui/ui_state.h"

namespace tessaly::testing {
namespace {

class ReadingOverlayKeys : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    installKeyboardPlay();
    installMatchKeys();
  }
  std::string key(const std::string& name) { return driver().key(name); }
  // The badges of the answers: "1" to "9" in the keyboard's layer.
  int answerBadges() {
    int n = 0;
    if (const rt::Group* layer = uiState.G_keyboard.get()) {
      for (const auto& child : layer->children()) {
        if (child->kind() != rt::NodeKind::Text) continue;
        const std::string& text = static_cast<const rt::Text&>(*child).text();
        n += text.size() == 1 && text[0] >= '1' && text[0] <= '9';
      }
    }
    return n;
  }
};

TEST_F(ReadingOverlayKeys, NoAnswerBadgeWhileTheReadingIsUp) {
  openMatch();
  key("Tab");
  ASSERT_EQ(answerBadges(), matchState.numberOfBlanks);
  key("F1");  // the Bible reading
  advance(3000);
  ASSERT_TRUE(matchState.readMode);
  ASSERT_NE(screenGroups.G_read.get(), nullptr);
  key("Tab");
  EXPECT_EQ(answerBadges(), 0);
  EXPECT_EQ(find("F2"), nullptr);  // nor the badges of the power-ups the reading covers
  // A number key answers nothing under the reading.
  const int attempted = G.numberOfBlanksAttempted.number();
  key("1");
  advance(300);
  EXPECT_EQ(G.numberOfBlanksAttempted.number(), attempted);

  ASSERT_EQ(tap("name:continue"), "");
  advance(1000);
  ASSERT_FALSE(matchState.readMode);
  key("Tab");
  EXPECT_EQ(answerBadges(), matchState.numberOfBlanks);
}

}  // namespace
}  // namespace tessaly::testing
