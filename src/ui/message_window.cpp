/*
 * Builds the one message window and takes it down again. displayMessage removes the window before
 * it, chooses the parent and the sizes, measures the title and the choice labels, spreads them
 * over the free height, and only then draws a box behind each label. Releasing a box closes the
 * window and hands that choice's steps to go2. The group is held in screenGroups.G_message, the
 * handle that removeMessageWindow clears.
 */
#include "ui/message_window.h"

#include <algorithm>
#include <cmath>

#include "audio/audio_state.h"
#include "audio/read_aloud.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// The title on one line, to be said: its line breaks become spaces.
std::string spokenTitle(const std::string& title) {
  std::string said;
  for (char c : title) {
    if (c != '\n') {
      said += c;
    } else if (!said.empty() && said.back() != ' ') {
      // A run of breaks gives one space and a leading break gives none: "\nGame\n\nOver" is said
      // as "Game Over".
      said += ' ';
    }
  }
  while (!said.empty() && said.back() == ' ') said.pop_back();
  return said;
}

}  // namespace

void removeMessageWindow() { screenGroups.G_message.remove(); }

void displayMessage(const MessageParams& params) {
  auto& display = rt::app().display();
  removeMessageWindow();
  const std::string& choiceFont = layoutUnits.fonts[static_cast<std::size_t>(params.font.value_or(4))];
  const std::string& titleFont = layoutUnits.fonts[static_cast<std::size_t>(params.titleFont.value_or(5))];
  double choiceSize = params.fontSize.value_or(layoutUnits.mainFontSize);
  const double titleSize = params.titleFontSize.value_or(1.1 * layoutUnits.mainFontSize);

  rt::Group* parent = nullptr;
  std::string title = params.text;
  double top = 0;
  if (params.onRankingScreen) {
    parent = screenGroups.G_progress.get();
    // With the title emptied, params.text is neither drawn nor read aloud on this screen.
    title.clear();
    top = uiState.yAfterShowingTotals.value_or(0);
    choiceSize = 0.75 * layoutUnits.mainFontSize;
  } else {
    top = layoutUnits.H03;
  }
  auto group = display.newGroup(parent);
  group->name = "G_message";
  screenGroups.G_message = group;
  if (params.fullScreen) {
    auto background = display.newRect(group.get(), 0, 0, f(layoutUnits.W), f(layoutUnits.H));
    background->fill = rt::Paint::solid(layoutUnits.color2a);
    background->onTouch = [](const rt::TouchEvent&) { return true; };
  }

  const float width = f(0.98 * layoutUnits.W);
  // A player listening learns why the window came, after what is being said (an answer's result).
  readAloud(spokenTitle(title));
  auto titleText =
      display.newText(group.get(), title, f(layoutUnits.MW), f(top), {titleFont, f(titleSize), width, params.align});
  titleText->anchorX = 0.5f;
  titleText->fill = rt::Paint::solid(1, 1, 0);

  std::vector<std::shared_ptr<rt::Text>> labels;
  double used = top + titleText->boxSize().y;
  for (const auto& choice : params.choices) {
    auto label = display.newText(group.get(), choice.label, f(layoutUnits.MW), 0,
                                 {choiceFont, f(choiceSize), width, rt::TextAlign::Center});
    label->anchorX = 0.5f;
    label->fill = rt::Paint::solid(1, 1, 1);
    used += label->boxSize().y;
    labels.push_back(label);
  }
  // The lower limit of 1 keeps the gap positive even when the texts need more height than there
  // is. The spare height is shared by one gap more than there are choices, so a spare of 90 with
  // two choices gives gaps of 30, and an empty list still divides by 1.
  const double spare = std::clamp(layoutUnits.H - uiState.bottomOfIcons - used, 1.0, layoutUnits.H30);
  const double gap = spare / static_cast<double>(params.choices.size() + 1);
  // Only a window inside the progress screen starts below its totals; any other starts below
  // its own title, whatever screens were shown before it.
  double y = params.onRankingScreen && uiState.yAfterShowingTotals ? *uiState.yAfterShowingTotals
                                                                   : top + titleText->boxSize().y + gap;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) y += labels[i - 1]->boxSize().y + gap;
    labels[i]->y = f(y);
  }
  if (!labels.empty()) {
    // Moves everything down by a quarter of the height left below the last label's y, keeping the
    // gaps as they are. With H 900, H02 20 and that label at y 600, the shift is 70.
    const double d = std::floor((layoutUnits.H - (labels.back()->y + layoutUnits.H02)) * 0.25);
    if (d > 1) {
      titleText->y += f(d);
      for (auto& label : labels) label->y += f(d);
    }
  }

  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto& label = labels[i];
    // Boxes take their place from label->y, so they can be made only after the shift above.
    auto box = display.newRoundedRect(group.get(), f(layoutUnits.W01), label->y - f(layoutUnits.H01), width,
                                      label->boxSize().y + f(layoutUnits.H02), f(layoutUnits.H02));
    box->name = "choice";
    box->fill = rt::Paint::solid(layoutUnits.color0a);
    box->strokeColor = layoutUnits.strokeColor1a;
    box->strokeWidth = f(std::floor(layoutUnits.H01 * 0.5) + 1);
    // The box was added after its label and would cover it.
    label->toFront();
    // The handler keeps its own copy of the steps, because params may be gone by the time the
    // player taps.
    std::vector<Step> action = params.choices[i].action;
    fw_buttonTouch(
        box,
        [action](const rt::TouchEvent& e) {
          // The handler is also called for the press and for a cancelled release; neither may
          // close the window.
          if (e.phase != rt::TouchPhase::Ended) return;
          if (auto button = uiState.continue_B.get()) button->enabled = true;
          // Closing comes before the steps, so a new message opened by a step is not the one
          // removed.
          removeMessageWindow();
          if (!action.empty()) go2(action);
          playSound(audioState.s_newselection, 0.5);
        },
        params.choices[i].label);
  }
}

}  // namespace tessaly
