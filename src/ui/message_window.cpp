#include "ui/message_window.h"

#include <algorithm>
#include <cmath>

#include "audio/read_aloud.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/variables.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

float f(double v) { return static_cast<float>(v); }

// The title on one line, to be said: its line breaks become spaces.
std::string spokenTitle(const std::string& title) {
  std::string said;
  for (char c : title) {
    if (c != '\n') {
      said += c;
    } else if (!said.empty() && said.back() != ' ') {
      said += ' ';
    }
  }
  while (!said.empty() && said.back() == ' ') said.pop_back();
  return said;
}

}  // namespace

void removeMessageWindow() { V.G_message.remove(); }

void displayMessage(const MessageParams& params) {
  auto& display = rt::app().display();
  removeMessageWindow();
  const std::string& choiceFont = V.fonts[static_cast<std::size_t>(params.font.value_or(4))];
  const std::string& titleFont = V.fonts[static_cast<std::size_t>(params.titleFont.value_or(5))];
  double choiceSize = params.fontSize.value_or(V.mainFontSize);
  const double titleSize = params.titleFontSize.value_or(1.1 * V.mainFontSize);

  rt::Group* parent = nullptr;
  std::string title = params.text;
  double top = 0;
  if (params.onRankingScreen) {
    parent = V.G_progress.get();
    title.clear();
    top = V.yAfterShowingTotals.value_or(0);
    choiceSize = 0.75 * V.mainFontSize;
  } else {
    top = V.H03;
  }
  auto group = display.newGroup(parent);
  group->name = "G_message";
  V.G_message = group;
  if (params.fullScreen) {
    auto background = display.newRect(group.get(), 0, 0, f(V.W), f(V.H));
    background->fill = rt::Paint::solid(V.color2a);
    background->onTouch = [](const rt::TouchEvent&) { return true; };
  }

  const float width = f(0.98 * V.W);
  // A player listening learns why the window came, after what is being said (an answer's result).
  readAloud(spokenTitle(title));
  auto titleText = display.newText(group.get(), title, f(V.MW), f(top), {titleFont, f(titleSize), width, params.align});
  titleText->anchorX = 0.5f;
  titleText->fill = rt::Paint::solid(1, 1, 0);

  std::vector<std::shared_ptr<rt::Text>> labels;
  double used = top + titleText->boxSize().y;
  for (const auto& choice : params.choices) {
    auto label = display.newText(group.get(), choice.label, f(V.MW), 0,
                                 {choiceFont, f(choiceSize), width, rt::TextAlign::Center});
    label->anchorX = 0.5f;
    label->fill = rt::Paint::solid(1, 1, 1);
    used += label->boxSize().y;
    labels.push_back(label);
  }
  const double spare = std::clamp(V.H - V.bottomOfIcons - used, 1.0, V.H30);
  const double gap = spare / static_cast<double>(params.choices.size() + 1);
  // Only a window inside the progress screen starts below its totals; any other starts below
  // its own title, whatever screens were shown before it.
  double y =
      params.onRankingScreen && V.yAfterShowingTotals ? *V.yAfterShowingTotals : top + titleText->boxSize().y + gap;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (i > 0) y += labels[i - 1]->boxSize().y + gap;
    labels[i]->y = f(y);
  }
  if (!labels.empty()) {
    const double d = std::floor((V.H - (labels.back()->y + V.H02)) * 0.25);
    if (d > 1) {
      titleText->y += f(d);
      for (auto& label : labels) label->y += f(d);
    }
  }

  for (std::size_t i = 0; i < labels.size(); ++i) {
    auto& label = labels[i];
    auto box = display.newRoundedRect(group.get(), f(V.W01), label->y - f(V.H01), width, label->boxSize().y + f(V.H02),
                                      f(V.H02));
    box->name = "choice";
    box->fill = rt::Paint::solid(V.color0a);
    box->strokeColor = V.strokeColor1a;
    box->strokeWidth = f(std::floor(V.H01 * 0.5) + 1);
    label->toFront();
    std::vector<Step> action = params.choices[i].action;
    fw_buttonTouch(
        box,
        [action](const rt::TouchEvent& e) {
          if (e.phase != rt::TouchPhase::Ended) return;
          if (auto button = V.continue_B.get()) button->enabled = true;
          removeMessageWindow();
          if (!action.empty()) go2(action);
          playSound(V.s_newselection, 0.5);
        },
        params.choices[i].label);
  }
}

}  // namespace tessaly
