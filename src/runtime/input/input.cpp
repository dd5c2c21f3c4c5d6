#include "runtime/input/input.h"

#include <algorithm>
#include <cstdlib>
#include <set>

namespace rt {

const char* touchPhaseName(TouchPhase p) {
  switch (p) {
    case TouchPhase::Began: return "began";
    case TouchPhase::Moved: return "moved";
    case TouchPhase::Ended: return "ended";
    case TouchPhase::Cancelled: return "cancelled";
  }
  return "?";
}

namespace {

bool touchable(const Node& n) { return n.visible && (n.alpha > 0 || n.hitTestable); }

// Depth first from the top: hit leaves in top-to-bottom order, each followed by those of
// its ancestors (up to `root`) that listen.
void collect(const Group& group, Vec2 p, std::vector<Node*>& out) {
  const auto& kids = group.children();
  for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
    Node& child = **it;
    if (!touchable(child)) continue;
    if (child.kind() == NodeKind::Group) {
      const std::size_t before = out.size();
      collect(static_cast<const Group&>(child), p, out);
      if (out.size() > before || (child.onTouch && child.hits(p))) {
        if (child.onTouch && std::find(out.begin(), out.end(), &child) == out.end()) out.push_back(&child);
      }
    } else if (child.hits(p)) {
      if (child.onTouch)
        out.push_back(&child);
      else
        out.push_back(nullptr);  // a leaf without listener still marks its group as hit
    }
  }
}

}  // namespace

std::vector<Node*> Input::targetsAt(Vec2 p) const {
  std::vector<Node*> found;
  if (display_.overlay().visible) collect(display_.overlay(), p, found);
  if (display_.stage().visible) collect(display_.stage(), p, found);
  std::erase(found, nullptr);
  return found;
}

bool Input::deliver(Node& node, TouchEvent event) {
  if (!node.onTouch || node.removed()) return false;
  event.target = &node;
  event.withinTarget = node.hits({event.x, event.y});
  // The handler may remove the object or replace its listener; the caller keeps the object.
  auto handler = node.onTouch;
  return handler(event);
}

void Input::touch(TouchPhase phase, float x, float y, int id) {
  keyboardInUse_ = false;
  if (phase == TouchPhase::Began) active_[id] = Active{{}, false, {x, y}};
  auto it = active_.find(id);
  if (it == active_.end()) return;  // a move or release without a press (pressed elsewhere)
  TouchEvent event{phase, id, x, y, it->second.start.x, it->second.start.y, nullptr, true};
  const bool last = phase == TouchPhase::Ended || phase == TouchPhase::Cancelled;

  if (it->second.focused) {
    if (auto node = it->second.focus.lock(); node && !node->removed()) deliver(*node, event);
  } else {
    // Weak handles: a handler may remove the objects beneath it before letting the touch
    // fall through, and those must not hear it (nor be touched once freed).
    std::vector<std::weak_ptr<Node>> targets;
    for (Node* n : targetsAt({x, y})) targets.push_back(n->weak_from_this());
    for (const auto& weak : targets) {
      auto node = weak.lock();
      if (!node || node->removed()) continue;
      if (deliver(*node, event)) break;
      // Focus taken by a handler that still returned false keeps the event with it.
      if (active_.contains(id) && active_[id].focused) break;
    }
  }
  if (last) active_.erase(id);
}

bool Input::isKeyName(const std::string& name) {
  static const std::set<std::string> named = {"Enter",     "Space", "Escape", "Backspace", "Tab",
                                              "Shift+Tab", "Up",    "Down",   "Left",      "Right"};
  if (named.contains(name)) return true;
  if (name.size() == 1) return (name[0] >= 'a' && name[0] <= 'z') || (name[0] >= '0' && name[0] <= '9');
  if (name.size() >= 2 && name.size() <= 3 && name[0] == 'F') {
    const int n = std::atoi(name.c_str() + 1);
    return n >= 1 && n <= 12 && std::to_string(n) == name.substr(1);
  }
  return false;
}

bool Input::text(const std::string& typed) {
  keyboardInUse_ = true;
  if (nativeText && nativeText(typed)) return true;
  return onText && onText(typed);
}

bool Input::key(const std::string& name) {
  keyboardInUse_ = true;
  if (nativeKey && nativeKey(name)) return true;
  return onKey && onKey(name);
}

void Input::press(const Node& target) {
  const Bounds b = target.contentBounds();
  const float x = (b.xMin + b.xMax) / 2, y = (b.yMin + b.yMax) / 2;
  const bool keyboard = keyboardInUse_;
  tap(x, y);
  keyboardInUse_ = keyboard;
}

void Input::cancelAll() {
  auto touches = active_;
  for (auto& [id, a] : touches) {
    if (a.focused) {
      if (auto node = a.focus.lock(); node && !node->removed()) {
        deliver(*node,
                TouchEvent{TouchPhase::Cancelled, id, a.start.x, a.start.y, a.start.x, a.start.y, nullptr, false});
      }
    }
  }
  active_.clear();
}

void Input::setFocus(Node* node, int touchId) {
  auto it = active_.find(touchId);
  if (it == active_.end()) return;
  if (node) {
    it->second.focus = node->weak_from_this();
    it->second.focused = true;
  } else {
    it->second.focus.reset();
    it->second.focused = false;
  }
}

Node* Input::focus(int touchId) const {
  auto it = active_.find(touchId);
  if (it == active_.end() || !it->second.focused) return nullptr;
  auto n = it->second.focus.lock();
  return n && !n->removed() ? n.get() : nullptr;
}

}  // namespace rt
