#pragma once
// Button behaviour for every tappable object of the game. Buttons are single-use: a
// successful release disables the button until its owner enables it again.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/node.h"
#include "runtime/input/touch.h"

namespace tessaly {

using ButtonHandler = std::function<void(const rt::TouchEvent&)>;

// Makes `object` a button. Presses inside its bounds take the touch focus (unless noFocus)
// and call the handler; a release inside disables the button and calls the handler, a
// release outside calls it with the phase "cancelled". Nothing reacts during screen
// transitions, during a restore, or while the object is disabled.
void fw_buttonTouch(const std::shared_ptr<rt::Node>& object, ButtonHandler handler, const std::string& label,
                    bool noFocus = false);

struct IconButtonParams {
  rt::Group* group = nullptr;
  int state = 0;                       // 0 or 1: which of two images shows
  std::vector<std::string> filenames;  // one or two names inside images/
  std::string onEvent = "ended";       // "began" or "ended"
  ButtonHandler onEventRoutine;
  double x = 0, y = 0, width = 0;
  bool multiPress = false;
  bool circles = false;  // turning circles around the icon
};

struct IconButton {
  std::shared_ptr<rt::Circle> disc;  // the touch target
  std::shared_ptr<rt::Group> group;
};

// An icon on a dark disc; toggles with two images. With a key, the group is also kept in
// uiState.iconGroups under it.
IconButton fw_newIconButton(const IconButtonParams& params, const std::string& key = {});

// Screens whose close button does more than go back to the title screen.
enum class CloseScreen { Other, Tutorial, BibleNavigation, EmailRegistration };

// The close button at the top right of a screen's group; returns true.
bool showCloseButton(const std::string& label, rt::Group& group, CloseScreen screen = CloseScreen::Other);

}  // namespace tessaly
