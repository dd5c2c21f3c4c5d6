/*
 * These tests exercise the alerts, text fields and link opening that stand in for the system's
 * own, mostly through the driver, as a user would. An alert's answer is queued and reaches its
 * callback in a later frame, so tests advance the loop before they look at it. Text fields report
 * to their listener at once, as phase names.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using tessaly::testing::HeadlessTest;

class NativeLayer : public HeadlessTest {};

TEST_F(NativeLayer, AlertAnsweredByLabelArrivesAsAnEvent) {
  std::optional<rt::AlertAnswer> answer;
  app().native().showAlert("Restore?", "We found your game.", {"No", "Yes"},
                           [&](const rt::AlertAnswer& a) { answer = a; });
  ASSERT_NE(driver().find("Restore?"), nullptr);
  // A label the alert does not have leaves it open, so the next line can still answer it.
  EXPECT_EQ(driver().answer("Maybe"), "the alert \"Restore?\" has no button \"Maybe\" (it has \"No\", \"Yes\")");
  EXPECT_EQ(driver().answer("Yes"), "");
  EXPECT_FALSE(answer.has_value());  // never inside the call that closed it
  advance(1);
  ASSERT_TRUE(answer.has_value());
  // Button indices start at 1: "Yes" is the second of two.
  EXPECT_EQ(answer->index, 2);
  EXPECT_FALSE(answer->cancelled);
  EXPECT_EQ(driver().find("Restore?"), nullptr);
  EXPECT_EQ(driver().answer("Yes"), "no alert is showing (wanted \"Yes\")");
}

TEST_F(NativeLayer, AlertButtonsAreTappableAndBlockTheGame) {
  bool gameTouched = false;
  auto game = display().newRect(nullptr, 0, 0, 540, 960);
  // The assignment is also the return value, so the handler both notes the touch and claims it.
  game->onTouch = [&](const rt::TouchEvent&) { return gameTouched = true; };
  int pressed = 0;
  app().native().showAlert("Welcome", "Enjoy!", {"OK"}, [&](const rt::AlertAnswer& a) { pressed = a.index; });
  // The game's rectangle covers this point too, so only the alert in front keeps the touch from
  // it.
  EXPECT_EQ(driver().tapXY(5, 5), "");  // on the shade
  EXPECT_EQ(driver().tap("OK"), "");
  advance(1);
  EXPECT_EQ(pressed, 1);
  EXPECT_FALSE(gameTouched);
}

// Two buttons share a row only while each label fits its half on one line: a longer label
// stacks them, so no label runs past the panel.
TEST_F(NativeLayer, TwoButtonsStackWhenALabelWouldNotFitItsHalf) {
  struct Case {
    std::vector<std::string> buttons;
    bool sideBySide;
  };
  for (const Case& c : {Case{{"No", "Yes"}, true}, Case{{"Yes via Device Share", "No"}, false}}) {
    app().native().showAlert("Share with Friends", "Will you please share?", c.buttons, [](const rt::AlertAnswer&) {});
    // These objects belong to the open alert, so their bounds are copied out before it is
    // answered.
    const rt::Bounds panel = driver().findNamed("alertBackground")->contentBounds();
    const rt::Bounds first = driver().find(c.buttons[0])->contentBounds();
    const rt::Bounds second = driver().find(c.buttons[1])->contentBounds();
    for (const rt::Bounds& label : {first, second}) {
      EXPECT_GE(label.xMin, panel.xMin);
      EXPECT_LE(label.xMax, panel.xMax);
      EXPECT_LE(label.yMax, panel.yMax) << c.buttons[0];
    }
    // Labels with the same top edge share a row; stacked ones differ.
    EXPECT_EQ(first.yMin == second.yMin, c.sideBySide) << c.buttons[0];
    // Each alert is closed before the next opens, so that the lookups by name and label cannot
    // meet the earlier one.
    EXPECT_EQ(driver().answer(c.buttons[1]), "");
    advance(1);
  }
}

TEST_F(NativeLayer, ClosedByHandleIsCancelled) {
  std::vector<rt::AlertAnswer> answers;
  auto first = app().native().showAlert("One", "", {"OK"}, [&](const rt::AlertAnswer& a) { answers.push_back(a); });
  app().native().showAlert("Two", "", {"OK"}, [&](const rt::AlertAnswer& a) { answers.push_back(a); });
  // Closes the lower of the two alerts. The upper one stays open and its callback stays silent.
  app().native().closeAlert(first);
  advance(1);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_TRUE(answers[0].cancelled);
  EXPECT_EQ(app().native().topAlertTitle(), "Two");
}

TEST_F(NativeLayer, TextFieldTakesTypingAndEnter) {
  auto field = app().native().newTextField(20, 100, 300, 40);
  field->setPlaceholder("E-mail");
  std::vector<std::string> phases;
  field->onInput = [&](const std::string& phase, rt::TextField&) { phases.push_back(phase); };
  EXPECT_EQ(driver().type("x"), "");  // no field has the keyboard: the typing is the game's, not the field's
  // Tapping the placeholder gives the field the keyboard, which is the "began" in the list below.
  ASSERT_EQ(driver().tap("E-mail"), "");
  EXPECT_EQ(driver().type("ruth@example.org"), "");
  EXPECT_EQ(driver().key("Backspace"), "");
  EXPECT_EQ(driver().key("Enter"), "");
  EXPECT_EQ(field->text(), "ruth@example.or");
  // A whole typed string counts as one "editing" and the Backspace as another. Enter reports
  // "submitted" and leaves the text as it is.
  EXPECT_EQ(phases, (std::vector<std::string>{"began", "editing", "editing", "submitted"}));
  app().native().removeTextField(field);
  // Removal reports "ended" right away, with no frame in between.
  EXPECT_EQ(phases.back(), "ended");
}

TEST_F(NativeLayer, OnlyWebAndMailAddressesOpen) {
  EXPECT_TRUE(app().native().openURL("https://example.org/terms"));
  EXPECT_FALSE(app().native().openURL("file:///etc/passwd"));
  // The list holds only addresses that were accepted.
  EXPECT_EQ(app().native().openedURLs, (std::vector<std::string>{"https://example.org/terms"}));
}

}  // namespace
