/*
 * Builds the settings window as one display group and rebuilds it after each toggle, so the labels
 * are read afresh from the saved state. Each choice is a bar made by addChoice(), whose height
 * moves the next one down; a press plays a sound and passes the choice's function to go2. The
 * toggles change their setting and call accessibilitySettings() again, which removes the old group
 * first.
 */
#include "screens/accessibility_settings.h"

#include <cmath>
#include <memory>
#include <string>

#include "audio/read_aloud.h"
#include "audio/sound_effects.h"
#include "base/go2.h"
#include "base/screen_registry.h"
#include "base/variables.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

float f(double v) { return static_cast<float>(v); }

// Its height.
float addChoice(rt::Group& group, const std::string& label, float y, void (*pressed)()) {
  auto& display = rt::app().display();
  const float size = f(0.85 * V.mainFontSize);
  const float width = f(0.9 * V.W);
  // The text is made before its bar because the bar's height comes from the wrapped text. It wraps
  // at 0.9 * 0.92 = 0.828 of V.W, which leaves a margin inside the bar.
  auto text = display.newText(&group, label, f(V.MW), 0, {V.fonts[2], size, width * 0.92f, rt::TextAlign::Center});
  text->anchorX = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 1);
  const float height = text->boxSize().y + f(V.H02);
  text->y = y + f(V.H01);
  auto bar = display.newRoundedRect(&group, f(V.W05), y, width, height, f(V.H02));
  bar->name = "settingChoice";
  bar->fill = rt::Paint::solid(V.color0a);
  bar->strokeColor = V.strokeColor1a;
  // Whole units and at least 1: an H01 of 5 gives floor(2.5) + 1 = 3.
  bar->strokeWidth = f(std::floor(V.H01 * 0.5) + 1);
  // The bar was added after the text and would cover it.
  text->toFront();
  fw_buttonTouch(
      bar,
      [pressed](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended) return;
        playSound(V.s_newselection, 0.5);
        go2(Step{1, "accessibilityChoice", pressed});
      },
      label);
  return height;
}

void toggleReadAloud() {
  // Any value other than 1.0 counts as off and is switched on. Where reading aloud is unavailable
  // the setting stays as it is and the window is only shown again.
  if (readAloudAvailable()) setReadAloud(!(G.readAloud == 1.0));
  accessibilitySettings();
}

void toggleCalmCountdown() {
  G.calmCountdown = G.calmCountdown == 1.0 ? 0 : 1;
  saveGame();
  accessibilitySettings();
}

void done() { V.G_accessibility.remove(); }

}  // namespace

void accessibilitySettings() {
  rt::trace("screen", "accessibilitySettings");
  // Without this a toggle would leave the previous window's group on the display under the new
  // one.
  V.G_accessibility.remove();
  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = "G_accessibility";
  V.G_accessibility = group;
  auto background = display.newRect(group.get(), 0, 0, f(V.W), f(V.H));
  background->fill = rt::Paint::solid(V.color2a);
  background->onTouch = [](const rt::TouchEvent&) { return true; };  // the screen below gets nothing

  auto title = display.newText(group.get(), "Playing by ear", f(V.MW), f(V.H10),
                               {V.fonts[5], f(1.2 * V.mainFontSize), f(0.9 * V.W), rt::TextAlign::Center});
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 0);

  const bool available = readAloudAvailable();
  const std::string readLabel = !available           ? "Reading aloud is unavailable on this computer"
                                : G.readAloud == 1.0 ? "Reading aloud: On"
                                                     : "Reading aloud: Off";
  const std::string calmLabel = G.calmCountdown == 1.0 ? "Calmer countdown: On" : "Calmer countdown: Off";
  float y = f(V.H30);
  // y is the top of the next bar: this one's height plus a gap, so a label that wraps to more
  // lines pushes the rest down.
  y += addChoice(*group, readLabel, y, toggleReadAloud) + f(V.H05);
  y += addChoice(*group, calmLabel, y, toggleCalmCountdown) + f(V.H05);
  y += addChoice(*group, "Move my game to another device", y, [] { openScreen("moveGameScreen"); }) + f(V.H03);
  y += addChoice(*group, "I have a transfer code", y, [] { openScreen("transferCodeScreen"); }) + f(V.H05);
  addChoice(*group, "Done", y, done);
  // Spoken at each rebuild, so a toggle is answered with the new state of both settings.
  readAloudNow("Playing by ear. " + readLabel + ". " + calmLabel);
}

}  // namespace tessaly
