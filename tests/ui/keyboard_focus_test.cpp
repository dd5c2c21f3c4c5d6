// The focus ring over any screen's touch targets and the native layer's alerts and text
// fields: the Tab order, the arrows, what covers a target, alerts holding the keyboard, and
// every screen's first and last stop.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_registry.h"
#include "flow/startup.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "screens/ad_screen.h"
#include "screens/screen_table.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"
#include "ui/buttons.h"
#include "ui/keyboard_play.h"
#include "ui/ui_state.h"

namespace tessaly::testing {
namespace {

class KeyboardFocus : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    installKeyboardPlay();
  }
  // A button of the framework at (x, y) that counts its presses.
  std::shared_ptr<rt::Rect> button(float x, float y, int& presses) {
    auto rect = display().newRect(nullptr, x, y, 100, 40);
    fw_buttonTouch(
        rect,
        [&presses, self = rect.get()](const rt::TouchEvent& e) {
          if (e.phase != rt::TouchPhase::Ended) return;
          ++presses;
          self->enabled = true;
        },
        "test");
    return rect;
  }
};

TEST_F(KeyboardFocus, TabGoesInReadingOrderAndTheArrowsByDirection) {
  int a = 0, b = 0, c = 0, d = 0;
  auto bottomRight = button(300, 400, d);
  auto topLeft = button(20, 100, a);
  auto topRight = button(300, 110, b);  // the same row as topLeft though a little lower
  auto bottomLeft = button(20, 400, c);
  EXPECT_EQ(keyboardTargets(),
            (std::vector<rt::Node*>{topLeft.get(), topRight.get(), bottomLeft.get(), bottomRight.get()}));
  driver().key("Tab");
  EXPECT_EQ(keyboardFocus(), topLeft.get());
  driver().key("Down");
  EXPECT_EQ(keyboardFocus(), bottomLeft.get());
  driver().key("Right");
  EXPECT_EQ(keyboardFocus(), bottomRight.get());
  driver().key("Right");  // nothing further: the ring stays
  EXPECT_EQ(keyboardFocus(), bottomRight.get());
  driver().key("Tab");  // from the last back to the first
  EXPECT_EQ(keyboardFocus(), topLeft.get());
  driver().key("Shift+Tab");
  EXPECT_EQ(keyboardFocus(), bottomRight.get());
  driver().key("Space");
  driver().key("Enter");
  EXPECT_EQ(d, 2);
  EXPECT_EQ(a + b + c, 0);
}

// The close corner reads first and the main action last, but Tab starts on the main action
// and ends on Close; Enter with no ring presses the main action.
TEST_F(KeyboardFocus, TheMainActionComesFirstAndTheCloseButtonLast) {
  int close = 0, other = 0, main = 0;
  auto closeButton = button(440, 0, close);
  makeLastStop(*closeButton);
  auto middle = button(20, 300, other);
  auto mainAction = button(220, 800, main);
  makeMainAction(*mainAction);
  EXPECT_EQ(keyboardTargets(), (std::vector<rt::Node*>{mainAction.get(), middle.get(), closeButton.get()}));
  driver().key("Shift+Tab");  // from nothing back to the last stop
  EXPECT_EQ(keyboardFocus(), closeButton.get());
  driver().key("Tab");
  EXPECT_EQ(keyboardFocus(), mainAction.get());

  driver().tapXY(5, 600);  // the mouse takes over: the hidden ring lets its target go
  advance(20);
  EXPECT_EQ(keyboardFocus(), nullptr);
  moveKeyboardFocus(closeButton.get());
  driver().tapXY(5, 600);
  advance(20);
  driver().key("Enter");
  EXPECT_EQ(main, 1);
  EXPECT_EQ(keyboardFocus(), mainAction.get());
  driver().key("Space");
  EXPECT_EQ(main, 2);
  EXPECT_EQ(close + other, 0);
}

TEST_F(KeyboardFocus, CoveredHiddenAndDisabledTargetsAreSkipped) {
  int under = 0, hidden = 0, off = 0, free = 0;
  auto covered = button(20, 100, under);
  auto blocker = display().newRect(nullptr, 0, 80, 540, 100);
  blocker->onTouch = [](const rt::TouchEvent&) { return true; };
  button(20, 300, hidden)->visible = false;
  button(20, 400, off)->enabled = false;
  auto open = button(20, 500, free);
  EXPECT_EQ(keyboardTargets(), (std::vector<rt::Node*>{open.get()}));
  driver().key("Enter");  // nothing has the ring and no main action: the first stop takes it
  EXPECT_EQ(free, 0);
  driver().key("Enter");
  EXPECT_EQ(free, 1);
}

// An offer window over the match: the ring must not stay on the answer under it.
TEST_F(KeyboardFocus, AWindowOverTheFocusTakesTheRingUntilItCloses) {
  int under = 0, offer = 0;
  auto answer = button(20, 400, under);
  driver().key("Tab");
  ASSERT_EQ(keyboardFocus(), answer.get());
  ASSERT_NE(find("name:focusRing"), nullptr);

  auto window = display().newGroup();
  auto cover = display().newRect(window.get(), 0, 0, 540, 960);
  cover->onTouch = [](const rt::TouchEvent&) { return true; };
  auto choice = button(20, 600, offer);
  window->insert(choice);
  advance(20);  // a frame redraws the ring
  EXPECT_EQ(find("name:focusRing"), nullptr);
  driver().key("Enter");  // the covered answer is not pressed: the window's choice takes the ring
  EXPECT_EQ(keyboardFocus(), choice.get());
  EXPECT_NE(find("name:focusRing"), nullptr);
  driver().key("Enter");
  EXPECT_EQ(offer, 1);
  EXPECT_EQ(under, 0);

  window->removeSelf();
  moveKeyboardFocus(answer.get());
  advance(20);
  EXPECT_NE(find("name:focusRing"), nullptr);
}

// What is read aloud for a target is what it shows: its label, not a line of text that lies
// under it (a verse scrolled beneath the answers, another screen's footer) nor its key hint.
TEST_F(KeyboardFocus, ATargetSaysOnlyTheTextDrawnOnIt) {
  auto footer = display().newText(nullptr, "All rights reserved.", 0, 410, {layoutUnits.fonts[2], 20});
  int pressed = 0;
  auto bar = button(20, 400, pressed);
  auto label = display().newText(nullptr, "same", 30, 405, {layoutUnits.fonts[2], 20});
  EXPECT_EQ(spokenText(*bar), "same");
  label->removeSelf();
  EXPECT_EQ(spokenText(*bar), "button");
  footer->toFront();  // drawn over the button now, it is part of what the button shows
  EXPECT_EQ(spokenText(*bar), "All rights reserved.");
}

TEST_F(KeyboardFocus, TheRingStaysWholeOnTheScreenAtItsEdges) {
  const struct {
    const char* what;
    float x, y, width, height;
  } cases[] = {{"close corner", 500, 0, 40, 40},
               {"wider than the screen", -5, 300, 550, 300},
               {"bottom left", 0, 920, 60, 40},
               {"inside", 200, 400, 100, 40}};
  for (const auto& c : cases) {
    auto target = display().newRect(nullptr, c.x, c.y, c.width, c.height);
    target->onTouch = [](const rt::TouchEvent&) { return true; };
    target->keyboardFocusable = true;
    moveKeyboardFocus(target.get());
    driver().key("Right");  // the keyboard in use, the ring drawn
    ASSERT_EQ(keyboardFocus(), target.get()) << c.what;
    auto* edge = dynamic_cast<rt::Rect*>(find("name:focusRingEdge"));
    ASSERT_NE(edge, nullptr) << c.what;
    const float room = edge->strokeWidth / 2 + 0.01f;  // the widest stroke, half outside its path
    for (const char* part : {"name:focusRing", "name:focusRingEdge"}) {
      auto* ring = dynamic_cast<rt::Rect*>(find(part));
      ASSERT_NE(ring, nullptr) << c.what;
      const rt::Bounds b = ring->contentBounds();
      const float half = ring->strokeWidth / 2;
      EXPECT_GE(b.xMin - half, 0) << c.what << " " << part;
      EXPECT_GE(b.yMin - half, 0) << c.what << " " << part;
      EXPECT_LE(b.xMax + half, 540) << c.what << " " << part;
      EXPECT_LE(b.yMax + half, 960) << c.what << " " << part;
      // and it still goes round what of the target is on the screen
      EXPECT_LE(b.xMin, std::max(c.x, 0.0f) + room) << c.what;
      EXPECT_GE(b.xMax, std::min(c.x + c.width, 540.0f) - room) << c.what;
      EXPECT_LE(b.yMin, std::max(c.y, 0.0f) + room) << c.what;
      EXPECT_GE(b.yMax, std::min(c.y + c.height, 960.0f) - room) << c.what;
    }
    target->removeSelf();
  }
}

TEST_F(KeyboardFocus, AnAlertHoldsTheKeyboardUntilAnswered) {
  int game = 0;
  button(20, 100, game);
  std::optional<rt::AlertAnswer> answer;
  app().native().showAlert("Restore?", "We found your game.", {"No", "Yes"},
                           [&](const rt::AlertAnswer& a) { answer = a; });
  EXPECT_EQ(app().native().topAlertFocus(), "No");
  driver().key("Tab");
  EXPECT_EQ(app().native().topAlertFocus(), "Yes");
  EXPECT_NE(find("name:alertFocusRing"), nullptr);
  EXPECT_EQ(find("name:focusRing"), nullptr);  // the game's ring waits under the alert
  driver().key("7");
  driver().key("Enter");
  advance(1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->index, 2);
  EXPECT_EQ(game, 0);

  answer.reset();
  app().native().showAlert("Welcome", "", {"OK"}, [&](const rt::AlertAnswer& a) { answer = a; });
  driver().key("Escape");
  advance(1);
  ASSERT_TRUE(answer.has_value());
  EXPECT_TRUE(answer->cancelled);
}

TEST_F(KeyboardFocus, TheRingOnATextFieldGivesItTheTyping) {
  auto field = app().native().newTextField(20, 100, 300, 40);
  field->setPlaceholder("E-mail");
  int pressed = 0;
  button(20, 300, pressed);
  driver().key("Tab");
  ASSERT_EQ(app().native().keyboardFocus(), field);
  driver().type("ruth");
  driver().key("Space");
  driver().key("a");
  EXPECT_EQ(field->text(), "ruth a");
  driver().key("Tab");  // on to the button: the field lets the typing go
  EXPECT_EQ(app().native().keyboardFocus(), nullptr);
  driver().key("Enter");
  EXPECT_EQ(pressed, 1);
  app().native().removeTextField(field);
}

// Every screen of the registry, opened as the game opens it, from the keyboard: Tab starts on
// the screen's main action (or its first choice) and ends on Close, and Enter with no ring
// never leaves by Close nor spends gold or lives.
class EveryScreenByKeyboard : public GameTest, public ::testing::WithParamInterface<std::string> {
 protected:
  void openAfterTheStart(const ScreenEntry& screen) {
    entry();
    for (int step = 0; step < 100 && !processFlags.finallyFinishedInit; ++step) advance(10);
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().front());
    advance(2100);  // the start-up's ad comes and is taken away
    removeAd();
    advance(10);
    openScreen(screen.name, ScreenArgs(screen.sampleArgs));
    advance(3000);
  }
};

std::vector<std::string> everyScreen() {
  installScreenTable();
  std::vector<std::string> names;
  for (const ScreenEntry& screen : screenTable()) names.push_back(screen.name);
  return names;
}

// The name of each screen's first stop, where the screen has a main action or an obvious first.
std::string expectedFirstStop(const std::string& screen) {
  static const std::map<std::string, std::string> first = {
      {"titleScreen", "playButton"},      {"gameIntro", "continue"},
      {"disclaimerScreen", "Accept"},     {"matchScreen", "answerButton"},
      {"reviewRound", "answerButton"},    {"progressAndRankingScreen", "continue"},
      {"fullProgressScreen", "continue"}, {"tutorialPane", "continue"},
      {"levelUpScreen", "greatButton"},   {"spinScreen", "wheel"},
      {"getMoreLivesAndGold", "choice"},  {"emailRegistrationScreen", "textFieldBox"},
      {"navigateBibleScreen", "book1"},   {"chooseChapter", "tile1"},
      {"settingsScreen", "settingChoice"}};
  const auto it = first.find(screen);
  return it == first.end() ? std::string() : it->second;
}

TEST_P(EveryScreenByKeyboard, TabStartsOnTheMainActionEndsOnCloseAndEnterSpendsNothing) {
  const ScreenEntry* screen = findScreen(GetParam());
  ASSERT_NE(screen, nullptr);
  openAfterTheStart(*screen);
  const std::vector<rt::Node*> targets = keyboardTargets();
  if (targets.empty()) GTEST_SKIP() << GetParam() << " shows no touch target of its own (an alert)";
  std::shared_ptr<rt::Node> close = uiState.close_D.lock();
  const bool closeShown = close && std::find(targets.begin(), targets.end(), close.get()) != targets.end();
  if (closeShown && targets.size() > 1) {
    EXPECT_NE(targets.front(), close.get()) << GetParam();
    EXPECT_EQ(targets.back(), close.get()) << GetParam();
  }
  if (const std::string first = expectedFirstStop(GetParam()); !first.empty()) {
    EXPECT_EQ(targets.front()->name, first) << GetParam();
  }

  const double gold = G.goldCoins.number(), lives = G.lives.number();
  driver().key("Enter");
  advance(3000);
  EXPECT_GE(G.goldCoins.number(), gold) << GetParam();
  EXPECT_GE(G.lives.number(), lives) << GetParam();
  if (closeShown) {
    EXPECT_TRUE(close->enabled) << GetParam() << ": Enter pressed Close";
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryScreenByKeyboard, ::testing::ValuesIn(everyScreen()),
                         [](const ::testing::TestParamInfo<std::string>& screen) { return screen.param; });

// A level reached is celebrated with its spin, whichever way the keyboard goes on.
TEST_F(KeyboardFocus, TheLevelUpScreenLeadsToTheWheelByTabOrEnter) {
  const std::vector<std::vector<std::string>> ways = {{"Tab", "Enter"}, {"Enter"}, {"Tab", "Space"}};
  for (const auto& keys : ways) {
    TearDown();
    SetUp();
    installScreenTable();
    G.lives = 7;
    openScreen("levelUpScreen", ScreenArgs({"2"}));
    advance(3000);
    for (const auto& key : keys) driver().key(key);
    advance(3000);
    EXPECT_EQ(traced("screen", "spinScreen"), 1) << keys.size() << " keys, the first " << keys.front();
    EXPECT_EQ(traced("screen", "titleScreen"), 0) << keys.size() << " keys, the first " << keys.front();
  }
}

TEST_F(KeyboardFocus, TheDriverRefusesKeysItDoesNotKnow) {
  for (const char* good : {"Enter", "Shift+Tab", "F4", "F12", "q", "7", "Left"})
    EXPECT_EQ(driver().key(good), "") << good;
  for (const char* bad : {"Q", "F0", "F13", "Ctrl+C", "", "ab"}) EXPECT_NE(driver().key(bad), "") << bad;
}

}  // namespace
}  // namespace tessaly::testing
