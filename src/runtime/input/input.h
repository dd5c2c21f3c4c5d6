#pragma once
// The one input boundary: platform events become touch and key events here; tests inject
// the same events. A touch goes to the topmost visible object under the point that has a
// listener (the overlay above the stage); a listener returning false lets it fall through
// to the next object below. An object can take the focus of a touch: every later phase of
// that touch then goes to it alone, wherever the finger is.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "runtime/display/display.h"
#include "runtime/input/touch.h"

namespace rt {

class Input {
 public:
  explicit Input(Display& display) : display_(display) {}

  void touch(TouchPhase phase, float x, float y, int id = 0);
  // A press and release at one point, as a tap.
  void tap(float x, float y) {
    touch(TouchPhase::Began, x, y);
    touch(TouchPhase::Ended, x, y);
  }
  // Ends every touch in progress with "cancelled" (a system dialog took the screen).
  void cancelAll();

  void setFocus(Node* node, int touchId = 0);
  Node* focus(int touchId = 0) const;

  // Keyboard: text typed and named keys ("Enter", "Backspace", "Escape") go to the key
  // listener (the native text field with keyboard focus).
  std::function<void(const std::string& text)> onText;
  std::function<void(const std::string& key)> onKey;
  void text(const std::string& typed) {
    if (onText) onText(typed);
  }
  void key(const std::string& name) {
    if (onKey) onKey(name);
  }

  // Objects under the point that would receive a touch, topmost first.
  std::vector<Node*> targetsAt(Vec2 p) const;

 private:
  struct Active {
    std::weak_ptr<Node> focus;
    bool focused = false;
    Vec2 start;
  };
  bool deliver(Node& node, TouchEvent event);
  Display& display_;
  std::map<int, Active> active_;
};

}  // namespace rt
