#include "ui/keyboard_play.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

#include "audio/read_aloud.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

const rt::Color kRing{1, 0.85f, 0.1f, 1};
const rt::Color kRingEdge{0.05f, 0.05f, 0.15f, 1};
constexpr int kMainAction = -1, kLastStop = 1;

rt::Vec2 middle(const rt::Bounds& b) { return {(b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2}; }

// A tap at the middle would reach it: shown, on the screen, and the topmost listener there.
bool reachable(rt::Node& node) {
  if (node.removed() || !node.enabled || !node.effectivelyVisible()) return false;
  // A fully transparent node still counts when it is marked hitTestable.
  if (node.effectiveAlpha() <= 0 && !node.hitTestable) return false;
  const rt::Bounds b = node.contentBounds();
  if (b.empty()) return false;
  auto& app = rt::app();
  const rt::Vec2 p = middle(b);
  if (p.x < 0 || p.y < 0 || p.x > app.display().width() || p.y > app.display().height()) return false;
  const std::vector<rt::Node*> under = app.input().targetsAt(p);
  return !under.empty() && under.front() == &node;
}

void collect(const rt::Group& group, std::vector<rt::Node*>& out) {
  for (const auto& child : group.children()) {
    // A hidden group is skipped with everything in it.
    if (!child->visible) continue;
    if (child->keyboardFocusable) out.push_back(child.get());
    if (child->kind() == rt::NodeKind::Group) collect(static_cast<const rt::Group&>(*child), out);
  }
}

// Rows from top to bottom (a target whose middle lies within the first one's height joins
// its row), each from left to right.
void sortInReadingOrder(std::vector<rt::Node*>& targets) {
  std::vector<std::pair<rt::Node*, rt::Bounds>> items;
  for (rt::Node* n : targets) items.emplace_back(n, n->contentBounds());
  std::stable_sort(items.begin(), items.end(),
                   [](const auto& a, const auto& b) { return middle(a.second).y < middle(b.second).y; });
  targets.clear();
  for (std::size_t start = 0; start < items.size();) {
    const rt::Bounds& first = items[start].second;
    // A row is measured by its first target and does not grow: if that one spans 100 to 140, a
    // middle at 135 joins it and one at 145 starts the next row, even when the target at 135
    // reaches down to 160.
    std::size_t end = start + 1;
    while (end < items.size() && middle(items[end].second).y <= first.yMax) ++end;
    // This sort moves the items, so `first` no longer refers to the row's first target afterwards.
    std::stable_sort(items.begin() + static_cast<long>(start), items.begin() + static_cast<long>(end),
                     [](const auto& a, const auto& b) { return middle(a.second).x < middle(b.second).x; });
    for (std::size_t i = start; i < end; ++i) targets.push_back(items[i].first);
    start = end;
  }
}

// The nearest target whose middle lies in the direction, the sideways distance counting double.
rt::Node* nearestToward(const std::vector<rt::Node*>& targets, rt::Vec2 from, float dx, float dy) {
  rt::Node* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (rt::Node* n : targets) {
    if (n == keyboardFocus()) continue;
    const rt::Vec2 p = middle(n->contentBounds());
    // Going right from (100, 100), a target at (200, 110) scores 100 + 2 * 10 = 120 and one at
    // (150, 150) scores 50 + 2 * 50 = 150, so the farther but straighter one wins.
    const float along = (p.x - from.x) * dx + (p.y - from.y) * dy;
    const float across = std::fabs((p.x - from.x) * dy - (p.y - from.y) * dx);
    // Leaves out targets behind the start or level with it.
    if (along <= 0.5f) continue;
    const float score = along + 2 * across;
    if (score < bestScore) {
      bestScore = score;
      best = n;
    }
  }
  return best;
}

// The texts a target shows: drawn from it on (so not a verse or another screen's line lying
// under it) with their middle on it, leaving out the key hints.
struct TextsOnTarget {
  const rt::Node* target;
  rt::Bounds area;
  bool reached = false;
  std::vector<std::pair<rt::Vec2, std::string>> found;

  void gather(const rt::Group& group) {
    for (const auto& child : group.children()) {
      if (child.get() == target) reached = true;
      if (!child->visible || child->alpha <= 0 || child.get() == uiState.G_keyboard.get()) continue;
      if (child->kind() == rt::NodeKind::Group) {
        gather(static_cast<const rt::Group&>(*child));
      } else if (reached && child->kind() == rt::NodeKind::Text) {
        const rt::Vec2 p = middle(child->contentBounds());
        const auto& text = static_cast<const rt::Text&>(*child).text();
        if (!text.empty() && p.x >= area.xMin && p.x <= area.xMax && p.y >= area.yMin && p.y <= area.yMax)
          found.emplace_back(p, text);
      }
    }
  }
};

// A target redrawn in place (a text field as it is typed into) keeps the ring: the new object
// where the old one was takes it over.
void adoptRedrawnFocus(const std::vector<rt::Node*>& targets) {
  if (keyboardFocus()) return;
  for (rt::Node* n : targets) {
    const rt::Vec2 p = middle(n->contentBounds());
    if (std::fabs(p.x - uiState.keyboardFocusAt.x) < 1 && std::fabs(p.y - uiState.keyboardFocusAt.y) < 1) {
      uiState.keyboardFocus_D = n->shared_from_this();
      return;
    }
  }
}

bool onTheScreen(const std::vector<rt::Node*>& targets, rt::Node* node) {
  return node && std::find(targets.begin(), targets.end(), node) != targets.end();
}

// Enter or Space: the target with the ring; with none, the main action, which never costs
// anything; a screen without one (the answers, the offer window's trades) only shows the
// ring on its first stop.
bool pressFocusOrMainAction(const std::vector<rt::Node*>& targets) {
  rt::Node* focus = keyboardFocus();
  if (onTheScreen(targets, focus)) return pressKeyboardTarget(focus);
  if (targets.empty()) return false;
  rt::Node* first = targets.front();
  moveKeyboardFocus(first);
  if (first->keyboardOrder == kMainAction) pressKeyboardTarget(first);
  return true;
}

bool focusStep(const std::vector<rt::Node*>& targets, bool back) {
  if (targets.empty()) return false;
  auto it = std::find(targets.begin(), targets.end(), keyboardFocus());
  // No focus, or one that can no longer be reached: start at the end the step comes from.
  // Otherwise the step wraps around.
  if (it == targets.end()) {
    moveKeyboardFocus(back ? targets.back() : targets.front());
  } else if (back) {
    moveKeyboardFocus(it == targets.begin() ? targets.back() : *(it - 1));
  } else {
    moveKeyboardFocus(it + 1 == targets.end() ? targets.front() : *(it + 1));
  }
  return true;
}

bool focusToward(const std::vector<rt::Node*>& targets, float dx, float dy) {
  if (targets.empty()) return false;
  rt::Node* focus = keyboardFocus();
  if (!focus || std::find(targets.begin(), targets.end(), focus) == targets.end()) {
    if (!focus && uiState.keyboardFocusAt.x == 0 && uiState.keyboardFocusAt.y == 0) {
      moveKeyboardFocus(targets.front());
      return true;
    }
  }
  const rt::Vec2 from = focus ? middle(focus->contentBounds()) : uiState.keyboardFocusAt;
  if (rt::Node* next = nearestToward(targets, from, dx, dy)) moveKeyboardFocus(next);
  return true;
}

// Escape: the close button where a tap could reach it, else the last stop of the screen showing
// (Done on a screen that has no close corner, even over one that has).
bool pressCloseOrLastStop(const std::vector<rt::Node*>& targets) {
  if (rt::Node* close = uiState.close_D.get(); close && pressKeyboardTarget(close)) return true;
  const auto last =
      std::find_if(targets.rbegin(), targets.rend(), [](const rt::Node* t) { return t->keyboardOrder == kLastStop; });
  return last != targets.rend() && pressKeyboardTarget(*last);
}

bool onKeyboardKey(const std::string& key) {
  if (processFlags.screenKeys && processFlags.screenKeys(key)) {
    refreshKeyboardLayer();
    return true;
  }
  const std::vector<rt::Node*> targets = keyboardTargets();
  adoptRedrawnFocus(targets);
  bool used = false;
  if (key == "Tab" || key == "Shift+Tab") {
    used = focusStep(targets, key == "Shift+Tab");
  } else if (key == "Left") {
    used = focusToward(targets, -1, 0);
  } else if (key == "Right") {
    used = focusToward(targets, 1, 0);
  } else if (key == "Up") {
    used = focusToward(targets, 0, -1);
  } else if (key == "Down") {
    used = focusToward(targets, 0, 1);
  } else if (key == "Enter" || key == "Space") {
    used = pressFocusOrMainAction(targets);
  } else if (key == "Escape") {
    used = pressCloseOrLastStop(targets);
  }
  refreshKeyboardLayer();
  return used;
}

// Typing without a text field: each character is the key of the same name.
bool onKeyboardText(const std::string& typed) {
  bool used = false;
  for (char c : typed) {
    // The cast is needed because tolower is undefined for negative char values.
    const char lower = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (c == ' ') {
      // The call stands before `|| used`; the other way round, one used character would keep the
      // later ones from being handled.
      used = onKeyboardKey("Space") || used;
    } else if (rt::Input::isKeyName(std::string(1, lower))) {
      used = onKeyboardKey(std::string(1, lower)) || used;
    }
  }
  return used;
}

// The ring is kept inside the screen, so a target at its edge (the close corner, the wheel)
// shows the whole ring.
void drawRing(rt::Group& layer, const rt::Bounds& b) {
  auto& display = rt::app().display();
  const float gap = std::max(3.0f, static_cast<float>(layoutUnits.H) * 0.004f);
  const float edgeWidth = gap * 1.6f, inset = edgeWidth / 2;
  const float x0 = std::max(b.xMin - gap, inset), y0 = std::max(b.yMin - gap, inset);
  const float x1 = std::min(b.xMax + gap, display.width() - inset);
  const float y1 = std::min(b.yMax + gap, display.height() - inset);
  if (x1 <= x0 || y1 <= y0) return;
  const float w = x1 - x0, h = y1 - y0;
  const float radius = std::min(w, h) * 0.2f;
  auto edge = display.newRoundedRect(&layer, x0, y0, w, h, radius);
  edge->name = "focusRingEdge";
  edge->fill = rt::Paint::none();
  edge->strokeColor = kRingEdge;
  edge->strokeWidth = edgeWidth;
  auto ring = display.newRoundedRect(&layer, x0, y0, w, h, radius);
  ring->name = "focusRing";
  ring->fill = rt::Paint::none();
  ring->strokeColor = kRing;
  ring->strokeWidth = gap * 0.8f;
}

}  // namespace

void installKeyboardPlay() {
  // A second call would add another frame hook.
  if (processFlags.keyboardPlayInstalled) return;
  processFlags.keyboardPlayInstalled = true;
  auto& app = rt::app();
  app.input().onKey = onKeyboardKey;
  app.input().onText = onKeyboardText;
  app.native().onAnnounce = [](const std::string& text) { readAloudNow(text); };
  app.loop().addFrameHook([] {
    if (rt::hasApp()) refreshKeyboardLayer();
  });
}

std::vector<rt::Node*> keyboardTargets() {
  auto& display = rt::app().display();
  std::vector<rt::Node*> all;
  if (display.stage().visible) collect(display.stage(), all);
  if (display.overlay().visible) collect(display.overlay(), all);
  std::erase_if(all, [](rt::Node* n) { return !reachable(*n); });
  sortInReadingOrder(all);
  std::stable_sort(all.begin(), all.end(),
                   [](const rt::Node* a, const rt::Node* b) { return a->keyboardOrder < b->keyboardOrder; });
  return all;
}

void makeMainAction(rt::Node& target) { target.keyboardOrder = kMainAction; }

void makeLastStop(rt::Node& target) { target.keyboardOrder = kLastStop; }

rt::Node* keyboardFocus() {
  rt::Node* n = uiState.keyboardFocus_D.get();
  return n && n->effectivelyVisible() ? n : nullptr;
}

void moveKeyboardFocus(rt::Node* target) {
  if (!target || target == keyboardFocus()) return;
  uiState.keyboardFocus_D = target->shared_from_this();
  uiState.keyboardFocusAt = middle(target->contentBounds());
  readAloudNow(spokenText(*target));
  // A text field takes typing as soon as the ring is on it, as on any desktop.
  auto& native = rt::app().native();
  if (target->name == "textFieldBox") {
    pressKeyboardTarget(target);
  } else if (native.keyboardFocus()) {
    native.setKeyboardFocus(nullptr);
  }
  refreshKeyboardLayer();
}

bool pressKeyboardTarget(rt::Node* target) {
  if (!target || !reachable(*target)) return false;
  uiState.keyboardFocusAt = middle(target->contentBounds());
  rt::app().input().press(*target);
  return true;
}

std::string spokenText(const rt::Node& target) {
  if (!target.keyboardName.empty()) return target.keyboardName;
  auto& display = rt::app().display();
  TextsOnTarget on{&target, target.contentBounds()};
  on.gather(display.stage());
  on.gather(display.overlay());
  auto& texts = on.found;
  std::stable_sort(texts.begin(), texts.end(), [](const auto& a, const auto& b) {
    return a.first.y < b.first.y - 1 || (std::fabs(a.first.y - b.first.y) <= 1 && a.first.x < b.first.x);
  });
  std::string said;
  for (const auto& [at, text] : texts) said += (said.empty() ? "" : " ") + text;
  return said.empty() ? "button" : said;
}

void refreshKeyboardLayer() {
  auto& app = rt::app();
  if (!app.input().keyboardInUse()) {
    // The mouse is in charge: a later Enter must not press what the hidden ring was left on.
    uiState.keyboardFocus_D = {};
    uiState.keyboardFocusAt = {};
  }
  if (!app.input().keyboardInUse() || app.native().alertShowing()) {
    uiState.G_keyboard.remove();
    return;
  }
  rt::Group* layer = uiState.G_keyboard.get();
  if (!layer) {
    auto group = std::make_shared<rt::Group>();
    group->name = "G_keyboard";
    app.display().overlay().insert(0, group);  // under the native layer's fields and alerts
    uiState.G_keyboard = group;
    layer = group.get();
  }
  layer->clear();
  // A target that a window now covers keeps no ring: the ring would sit on the window around
  // nothing that can be pressed. The next Tab starts from the window's first target.
  rt::Node* focus = keyboardFocus();
  if (focus && reachable(*focus)) drawRing(*layer, focus->contentBounds());
  if (processFlags.screenKeyHints) processFlags.screenKeyHints(*layer);
}

}  // namespace tessaly
