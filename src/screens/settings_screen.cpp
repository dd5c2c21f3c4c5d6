/*
 * Builds the settings pane over the screen that is up and builds it again from nothing after a
 * setting is switched. A pressed bar hands its action to go2; a toggle changes the stored field
 * and calls settingsScreen, which removes the old group and makes new labels from the fields in G.
 * The bars are therefore never updated in place. Done only removes the group, and the two choices
 * about moving the game open other screens by name.
 */
#include "screens/settings_screen.h"

#include <cmath>
#include <memory>
#include <string>

#include "audio/audio_state.h"
#include "audio/read_aloud.h"
#include "audio/sound_effects.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"
#include "ui/keyboard_play.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// Only exactly 1 counts as on; any other number shows as off, and the next toggle sets it to 1.
bool on(const GamerField& field) { return field.number() == 1.0; }

std::string onOff(const std::string& name, bool value) { return name + (value ? ": On" : ": Off"); }

// A heading over the choices of one purpose; its height.
float addHeading(rt::Group& group, const std::string& label, float y) {
  auto text = rt::app().display().newText(
      &group, label, f(layoutUnits.W05), y,
      {layoutUnits.fonts[3], f(0.8 * layoutUnits.mainFontSize), f(0.9 * layoutUnits.W), rt::TextAlign::Left});
  text->name = "settingsHeading";
  text->fill = rt::Paint::solid(1, 1, 0);
  return text->boxSize().y;
}

// A choice on its bar, with an optional line under the label that says what it does; `y` moves
// past it.
std::shared_ptr<rt::Rect> addChoice(rt::Group& group, const std::string& label, const std::string& note, float& y,
                                    void (*pressed)()) {
  // The label is made before the bar because the bar's height depends on how the text wraps. With
  // a label 40 high and H02 at 20 the bar is 60 high; a note 25 high with H005 at 5 makes it 90.
  auto& display = rt::app().display();
  const float width = f(0.9 * layoutUnits.W);
  auto text =
      display.newText(&group, label, f(layoutUnits.MW), y + f(layoutUnits.H01),
                      {layoutUnits.fonts[2], f(0.7 * layoutUnits.mainFontSize), width * 0.92f, rt::TextAlign::Center});
  text->anchorX = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 1);
  float height = text->boxSize().y + f(layoutUnits.H02);
  std::shared_ptr<rt::Text> explanation;
  if (!note.empty()) {
    explanation = display.newText(
        &group, note, f(layoutUnits.MW), text->y + text->boxSize().y + f(layoutUnits.H005),
        {layoutUnits.fonts[2], f(0.5 * layoutUnits.mainFontSize), width * 0.92f, rt::TextAlign::Center});
    explanation->anchorX = 0.5f;
    explanation->fill = rt::Paint::solid(0.05f, 0.05f, 0.3f);
    height += explanation->boxSize().y + f(layoutUnits.H005);
  }
  auto bar = display.newRoundedRect(&group, f(layoutUnits.W05), y, width, height, f(layoutUnits.H02));
  bar->name = "settingChoice";
  bar->fill = rt::Paint::solid(layoutUnits.color0a);
  bar->strokeColor = layoutUnits.strokeColor1a;
  // Rounded down and then raised by one, the outline is a whole number and at least 1 wide: an H01
  // of 9.6 gives 5.
  bar->strokeWidth = f(std::floor(layoutUnits.H01 * 0.5) + 1);
  // The bar was added last and would cover the texts, so they are lifted above it again.
  text->toFront();
  if (explanation) explanation->toFront();
  // The spoken or focused name joins both lines, as in "Learning aids: On. Shows the missed words
  // after a miss or a time-out".
  bar->keyboardName = note.empty() ? label : label + ". " + note;
  fw_buttonTouch(
      bar,
      [pressed](const rt::TouchEvent& e) {
        // The other phases of a touch are passed by, so one press acts once, on release.
        if (e.phase != rt::TouchPhase::Ended) return;
        playSound(audioState.s_newselection, 0.5);
        // The action goes through go2 and is not called here, since it may remove the very bar
        // whose touch is being handled.
        go2(Step{1, "settingsChoice", pressed});
      },
      bar->keyboardName);
  y += height;
  return bar;
}

// Unlike the other settings this one is changed through setReadAloud. Where reading aloud is
// unavailable the setting stays as it is and the pane is just drawn again.
void toggleReadAloud() {
  if (readAloudAvailable()) setReadAloud(!on(G.readAloud));
  settingsScreen();
}

// The field must change before the save, so that the new value is stored, and before the redraw,
// which reads its labels from it.
void toggle(GamerField& field) {
  field = on(field) ? 0 : 1;
  saveGame();
  settingsScreen();
}

// addChoice takes a plain function pointer, which cannot carry a field with it, so each setting
// has its own small function.
void toggleCalmCountdown() { toggle(G.calmCountdown); }
void toggleLearningAids() { toggle(G.learningAids); }
void togglePlainAnswers() { toggle(G.plainAnswers); }

void done() { screenGroups.G_settings.remove(); }

}  // namespace

void settingsScreen() {
  rt::trace("screen", "settingsScreen");
  // A toggle arrives here with the old pane still up; without this a second one would be laid over
  // it.
  screenGroups.G_settings.remove();
  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = "G_settings";
  screenGroups.G_settings = group;
  auto background = display.newRect(group.get(), 0, 0, f(layoutUnits.W), f(layoutUnits.H));
  background->fill = rt::Paint::solid(layoutUnits.color2a);
  background->onTouch = [](const rt::TouchEvent&) { return true; };  // the screen below gets nothing

  auto title = display.newText(
      group.get(), "Settings", f(layoutUnits.MW), f(layoutUnits.H04 + uiState.notchAddY),
      {layoutUnits.fonts[5], f(1.2 * layoutUnits.mainFontSize), f(0.9 * layoutUnits.W), rt::TextAlign::Center});
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);

  // Unavailability comes before the stored value, so no On or Off is shown where it would have no
  // effect.
  const std::string readLabel =
      !readAloudAvailable() ? "Reading aloud is unavailable on this computer" : onOff("Reading aloud", on(G.readAloud));
  const std::string calmLabel = onOff("Calmer countdown", on(G.calmCountdown));
  const std::string aidsLabel = onOff("Learning aids", on(G.learningAids));
  const std::string aidsNote = "Shows the missed words after a miss or a time-out";
  const std::string plainLabel = onOff("Plain answers", on(G.plainAnswers));
  const std::string plainNote = "Every answer button in one colour";

  // Three groups of choices and Done fill a phone's screen: the gaps are kept small.
  float y = title->y + title->boxSize().y + f(layoutUnits.H02);
  // addHeading returns its height for the caller to add, while addChoice moves y itself. Adding a
  // choice's height here as well would leave a gap.
  y += addHeading(*group, "Playing by ear", y) + f(layoutUnits.H01);
  makeMainAction(*addChoice(*group, readLabel, "", y, toggleReadAloud));
  y += f(layoutUnits.H01);
  addChoice(*group, calmLabel, "", y, toggleCalmCountdown);
  y += f(layoutUnits.H02);
  y += addHeading(*group, "Learning", y) + f(layoutUnits.H01);
  addChoice(*group, aidsLabel, aidsNote, y, toggleLearningAids);
  y += f(layoutUnits.H01);
  addChoice(*group, plainLabel, plainNote, y, togglePlainAnswers);
  y += f(layoutUnits.H02);
  y += addHeading(*group, "Your game", y) + f(layoutUnits.H01);
  addChoice(*group, "Move my game to another device", "", y, [] { openScreen("moveGameScreen"); });
  y += f(layoutUnits.H01);
  addChoice(*group, "I have a transfer code", "", y, [] { openScreen("transferCodeScreen"); });
  y += f(layoutUnits.H02);
  makeLastStop(*addChoice(*group, "Done", "", y, done));
  // Uses the same label strings as the bars, so what is read matches what is drawn. It comes again
  // after every toggle, with the new values.
  readAloudNow("Settings. Playing by ear: " + readLabel + ". " + calmLabel + ". Learning: " + aidsLabel + ". " +
               plainLabel);
}

}  // namespace tessaly
