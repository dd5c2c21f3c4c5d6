#include "match/match_keys.h"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "base/base_state.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "match/answer_words.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "match/power_ups.h"
#include "runtime/display/display.h"
#include "runtime/input/input.h"
#include "runtime/runtime.h"
#include "ui/keyboard_play.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

constexpr const char* kPowerUpKeys[][2] = {
    {"F1", kBibleIcon}, {"F2", kHourglassIcon}, {"F3", kBombIcon}, {"F4", kBoltIcon}};

// An offer window or the Bible reading over the match takes the keys: the answers and the
// power-ups under it are neither pressed nor badged.
bool matchShowing() {
  return screenGroups.G_match.present() && !screenGroups.G_message.present() && !matchState.readMode &&
         matchState.passage && !matchState.wordDisplayTextAsAnswerHilightes_D.empty();
}

bool startsWith(std::string_view word, std::string_view letters) {
  if (letters.size() > word.size()) return false;
  for (std::size_t i = 0; i < letters.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(word[i])) != letters[i]) return false;
  }
  return true;
}

// Answers that still count and begin with `letters`, in the order on screen.
std::vector<int> answersBeginningWith(const std::string& letters) {
  std::vector<int> found;
  for (int k : answersInScreenOrder()) {
    const rt::Text* text = matchState.wordDisplayTextAsAnswers_D[static_cast<std::size_t>(k)].get();
    if (text && answerCounts(k) && startsWith(text->text(), letters)) found.push_back(k);
  }
  return found;
}

rt::Node* answerButton(int k) {
  return matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(k)].get();
}

bool pressAnswer(int k) {
  matchState.typedLetters.clear();
  rt::Node* button = answerButton(k);
  if (!button) return false;
  moveKeyboardFocus(button);
  pressKeyboardTarget(button);
  return true;
}

// The disc of a power-up's icon button: what a tap on the icon reaches.
rt::Node* powerUpTarget(const char* icon) {
  auto it = uiState.iconGroups.find(icon);
  if (it == uiState.iconGroups.end()) return nullptr;
  rt::Group* group = it->second.get();
  if (!group) return nullptr;
  for (const auto& child : group->children()) {
    if (child->keyboardFocusable) return child.get();
  }
  return nullptr;
}

bool typeLetter(char letter) {
  const std::string letters = matchState.typedLetters + letter;
  const std::vector<int> found = answersBeginningWith(letters);
  if (found.empty()) return true;  // no word begins so: the letter is not taken
  if (found.size() == 1) return pressAnswer(found.front());
  matchState.typedLetters = letters;
  moveKeyboardFocus(answerButton(found.front()));
  return true;
}

bool takeLetterBack() {
  if (matchState.typedLetters.empty()) return false;
  matchState.typedLetters.pop_back();
  const std::vector<int> found = answersBeginningWith(matchState.typedLetters);
  if (!found.empty()) moveKeyboardFocus(answerButton(found.front()));
  return true;
}

// The title screen's way to the settings (reading aloud, countdown, learning), for a player who cannot
// see its icons: the A key, shown among the key hints.
bool titleShowing() {
  return screenGroups.G_title.present() && !screenGroups.G_match.present() && baseState.transitionInStatus.empty();
}

enum class HintAnchor { Left, Right };

// `x` is the hint's left edge, or its right edge for a hint kept clear of the left column.
void drawHint(rt::Group& layer, const std::string& text, float x, float y, float size,
              HintAnchor anchor = HintAnchor::Left) {
  auto& display = rt::app().display();
  auto label = display.newText(&layer, text, 0, 0, {layoutUnits.fonts[2], size});
  const rt::Vec2 box = label->boxSize();
  const float pad = size * 0.2f;
  if (anchor == HintAnchor::Right) x -= box.x + 2 * pad;
  auto back = display.newRoundedRect(&layer, x, y, box.x + 2 * pad, box.y + pad, size * 0.25f);
  back->name = "keyHintBack";
  back->fill = rt::Paint::solid(0.05f, 0.05f, 0.15f, 0.85f);
  label->toFront();
  label->name = "keyHint";
  label->x = x + pad;
  label->y = y + pad / 2;
  label->fill = rt::Paint::solid(1, 0.85f, 0.1f);
}

void drawMatchHints(rt::Group& layer) {
  if (!matchShowing()) {
    if (titleShowing()) {
      const float size = static_cast<float>(layoutUnits.H * 0.018);
      // Top right, beside the logo and under its mark: the icon columns fill both lower corners.
      drawHint(layer, "A: Settings", static_cast<float>(layoutUnits.W * 0.98),
               static_cast<float>(layoutUnits.H * 0.042), size, HintAnchor::Right);
    }
    return;
  }
  const float size = static_cast<float>(layoutUnits.H * 0.018);
  const std::vector<int> order = answersInScreenOrder();
  for (std::size_t n = 0; n < order.size() && n < 9; ++n) {
    rt::Node* button = answerButton(order[n]);
    if (!button || !button->effectivelyVisible()) continue;
    const rt::Bounds b = button->contentBounds();
    drawHint(layer, std::to_string(n + 1), b.xMin - size * 0.4f, b.yMin - size * 0.6f, size);
  }
  for (const auto& [key, icon] : kPowerUpKeys) {
    rt::Node* disc = powerUpTarget(icon);
    if (!disc || !disc->effectivelyVisible()) continue;
    const rt::Bounds b = disc->contentBounds();
    drawHint(layer, key, b.xMin, b.yMin - size * 0.8f, size);
  }
  if (!matchState.typedLetters.empty() && matchState.passage) {
    drawHint(layer, "Typed: " + matchState.typedLetters, static_cast<float>(layoutUnits.W * 0.02),
             matchState.passage->separatorY - size * 1.8f, size);
  }
}

}  // namespace

void installMatchKeys() {
  processFlags.screenKeys = matchKey;
  processFlags.screenKeyHints = drawMatchHints;
}

std::vector<int> answersInScreenOrder() {
  std::vector<int> order;
  for (std::size_t k = 0; k < matchState.wordDisplayTextAsAnswerHilightes_D.size(); ++k) {
    if (matchState.wordDisplayTextAsAnswerHilightes_D[k].present()) order.push_back(static_cast<int>(k));
  }
  // Rows are placed on one line each: the same top is the same row.
  std::stable_sort(order.begin(), order.end(), [](int a, int b) {
    const rt::Rect* ra = matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(a)].get();
    const rt::Rect* rb = matchState.wordDisplayTextAsAnswerHilightes_D[static_cast<std::size_t>(b)].get();
    const rt::Bounds ba = ra->contentBounds(), bb = rb->contentBounds();
    if (std::abs(ba.yMin - bb.yMin) > 1) return ba.yMin < bb.yMin;
    return ba.xMin < bb.xMin;
  });
  return order;
}

bool matchKey(const std::string& key) {
  if (!matchShowing()) {
    matchState.typedLetters.clear();
    if (key == "a" && titleShowing()) {
      goToScreen("settingsScreen");
      return true;
    }
    return false;
  }
  if (key.size() == 1 && key[0] >= '1' && key[0] <= '9') {
    const std::vector<int> order = answersInScreenOrder();
    const auto n = static_cast<std::size_t>(key[0] - '1');
    return n < order.size() && pressAnswer(order[n]);
  }
  if (key.size() == 1 && key[0] >= 'a' && key[0] <= 'z') return typeLetter(key[0]);
  if (key == "Backspace") return takeLetterBack();
  // The reading overlay covers the passage: there the arrows go back to the ring.
  if ((key == "Up" || key == "Down") && !matchState.readMode) {
    rt::app().input().scroll(key == "Up" ? -1.0f : 1.0f);
    return true;
  }
  if (key == "Enter" && !matchState.typedLetters.empty()) {
    const std::vector<int> found = answersBeginningWith(matchState.typedLetters);
    matchState.typedLetters.clear();
    return !found.empty() && pressAnswer(found.front());
  }
  for (const auto& [name, icon] : kPowerUpKeys) {
    if (key == name) {
      rt::Node* target = powerUpTarget(icon);
      if (target) {
        moveKeyboardFocus(target);
        pressKeyboardTarget(target);
      }
      return true;
    }
  }
  return false;
}

}  // namespace tessaly
