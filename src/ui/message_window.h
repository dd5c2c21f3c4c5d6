#pragma once
// The message window: a title and a list of choices, each a rounded box that runs its
// timed steps when released. One window at a time (screenGroups.G_message).
#include <optional>
#include <string>
#include <vector>

#include "base/go2.h"
#include "runtime/display/text_engine.h"

namespace tessaly {

struct MessageChoice {
  std::string label;
  std::vector<Step> action;  // empty: the choice only closes the window
};

struct MessageParams {
  std::string text;                    // the title
  std::optional<int> font, titleFont;  // entries of layoutUnits.fonts (default 4 and 5)
  std::optional<double> fontSize, titleFontSize;
  rt::TextAlign align = rt::TextAlign::Center;
  bool fullScreen = false;       // own background over the whole screen
  bool onRankingScreen = false;  // inside the progress screen, below its totals
  std::vector<MessageChoice> choices;
};

void displayMessage(const MessageParams& params);
void removeMessageWindow();

}  // namespace tessaly
