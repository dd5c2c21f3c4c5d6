#pragma once
// The one input boundary: platform events become touch and key events here; tests inject
// the same events. A touch goes to the topmost visible object under the point that has a
// listener (the overlay above the stage); a listener returning false lets it fall through
// to the next object below. An object can take the focus of a touch: every later phase of
// that touch then goes to it alone, wherever the finger is.
#include <functional>
#include <map>
#include <memory>
#include <optional>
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

  // Keyboard. Named keys: "Enter", "Space", "Escape", "Backspace", "Tab", "Shift+Tab", "Up",
  // "Down", "Left", "Right", "F1" … "F12", and the letters "a" … "z" and digits "0" … "9"
  // pressed while no text field takes typing. The native layer hears keys and typed text
  // first (an alert, the text field with keyboard focus); what it leaves goes to the game.
  static bool isKeyName(const std::string& name);
  std::function<bool(const std::string& text)> nativeText;
  std::function<bool(const std::string& key)> nativeKey;
  std::function<bool(const std::string& text)> onText;
  std::function<bool(const std::string& key)> onKey;
  // True when something heard it.
  bool text(const std::string& typed);
  bool key(const std::string& name);
  // From the first key until the next touch: the game shows its focus ring and key hints only then.
  bool keyboardInUse() const { return keyboardInUse_; }
  // What Enter does to a touch target: a tap at its middle that leaves the keyboard in use.
  void press(const Node& target);

  // Scrolling without a drag: the mouse wheel (at the pointer) and the arrow and page keys
  // (no point), in lines; positive moves the content up, as a finger dragging upwards does.
  // The screen that scrolls sets the one listener.
  std::function<void(float lines, std::optional<Vec2> at)> onScroll;
  void scroll(float lines, std::optional<Vec2> at = std::nullopt) {
    if (onScroll) onScroll(lines, at);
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
  bool keyboardInUse_ = false;
};

}  // namespace rt
