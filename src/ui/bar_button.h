#pragma once
// A text on a rounded bar: the wide buttons of the title, terms, connect and e-mail screens.
// At rest the bar wears layoutUnits.color2a, held down layoutUnits.color3a, released layoutUnits.color1a; a cancelled
// touch puts the rest colour back. Single-use like every button: the owner enables it again.
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/node.h"

namespace tessaly {

struct BarButtonParams {
  rt::Group* group = nullptr;
  std::string label;
  int font = 4;         // entry of layoutUnits.fonts
  double fontSize = 0;  // 0: layoutUnits.mainFontSize
  double width = 0;     // of the bar; 0: 90 % of the screen
  double top = 0;       // upper edge of the bar; the bar is centred across the screen
  std::string name;     // the bar's name in the display tree
  // Asked on touch down and release; while true the touch does nothing.
  std::function<bool()> ignoreTouch;
  std::function<void()> onRelease;
};

struct BarButton {
  std::shared_ptr<rt::Rect> bar;
  std::shared_ptr<rt::Text> label;
  float height() const;
  float bottom() const;
  // Moves bar and label so that the bar's upper edge is at `top`.
  void moveTo(float top) const;
  // Enables the bar again and gives it its resting colour.
  void reset() const;
};

BarButton newBarButton(const BarButtonParams& params);

}  // namespace tessaly
