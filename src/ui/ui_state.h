#pragma once
// Buttons, icons, the message window and keyboard play.
// Part of V (flow/variables.h); resetUiState sets it back to these defaults at every start.
#include <map>
#include <optional>
#include <string>

#include "base/display_refs.h"
#include "runtime/display/geometry.h"

namespace tessaly {

struct UiState {
  // The game's name on the title screen.
  std::string gameTitle, gameSubtitle;
  double gameTitleFontSize = 0, gameSubtitleFontSize = 0;

  // Layout shared across screens: the bottom of the top bar, the room left for a notch.
  double bottomOfIcons = 0;
  double notchAddY = 0;

  // The close button, the continue button, icon buttons by key, the progress screen's totals.
  NodeRef close_D, continue_B;
  std::map<std::string, GroupRef> iconGroups;
  std::optional<double> yAfterShowingTotals;  // the progress screen's totals line, once shown

  // Keyboard play.
  NodeRef keyboardFocus_D;   // the touch target the focus ring is on
  rt::Vec2 keyboardFocusAt;  // where it was, for the arrows once it has gone
  GroupRef G_keyboard;       // the ring and the key hints, in the overlay while the keyboard is in use
};

extern UiState uiState;

void resetUiState();

}  // namespace tessaly
