// The focus ring over any screen's touch targets and the native layer's alerts and text
// fields: reading order, the arrows, what covers a target, and alerts holding the keyboard.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "base/variables.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "support/game_fixture.h"
#include "ui/buttons.h"
#include "ui/keyboard_play.h"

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

TEST_F(KeyboardFocus, CoveredHiddenAndDisabledTargetsAreSkipped) {
  int under = 0, hidden = 0, off = 0, free = 0;
  auto covered = button(20, 100, under);
  auto blocker = display().newRect(nullptr, 0, 80, 540, 100);
  blocker->onTouch = [](const rt::TouchEvent&) { return true; };
  button(20, 300, hidden)->visible = false;
  button(20, 400, off)->enabled = false;
  auto open = button(20, 500, free);
  EXPECT_EQ(keyboardTargets(), (std::vector<rt::Node*>{open.get()}));
  driver().key("Enter");  // nothing has the ring: the first target takes it, nothing is pressed
  EXPECT_EQ(free, 0);
  driver().key("Enter");
  EXPECT_EQ(free, 1);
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

TEST_F(KeyboardFocus, TheDriverRefusesKeysItDoesNotKnow) {
  for (const char* good : {"Enter", "Shift+Tab", "F4", "F12", "q", "7", "Left"})
    EXPECT_EQ(driver().key(good), "") << good;
  for (const char* bad : {"Q", "F0", "F13", "Ctrl+C", "", "ab"}) EXPECT_NE(driver().key(bad), "") << bad;
}

}  // namespace
}  // namespace tessaly::testing
