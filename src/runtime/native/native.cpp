/*
 * Draws alerts and text fields into the display's overlay and claims keys and typed text ahead of
 * the game through two hooks on Input. Alerts stack: the newest holds the keyboard, and each way
 * of closing one ends in finish(), which passes the answer to the loop. A field's view is rebuilt
 * from its state by redrawField(), and focus_ names the field that gets the typing while no alert
 * is open. In headless mode the SDL calls are skipped.
 */
#include "runtime/native/native.h"

#include <SDL.h>

#include <algorithm>

#include "runtime/core/loop.h"
#include "runtime/input/input.h"

namespace rt {

namespace {

const Color kPanel{0.97f, 0.97f, 0.98f, 1};
const Color kInk{0.08f, 0.08f, 0.1f, 1};
const Color kAccent{0.0f, 0.45f, 0.95f, 1};
const Color kPressed{0.86f, 0.88f, 0.92f, 1};
const Color kRule{0.78f, 0.78f, 0.8f, 1};

// Removes the last UTF-8 character of a text.
void popUtf8(std::string& s) {
  // Bytes of the form 10xxxxxx continue a character, so the loop goes on until it has removed the
  // byte that starts one: for "é" (C3 A9) it drops A9, then C3, and stops.
  while (!s.empty()) {
    const unsigned char c = static_cast<unsigned char>(s.back());
    s.pop_back();
    if ((c & 0xC0) != 0x80) break;
  }
}

bool startsCharacter(char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }

std::size_t countCharacters(const std::string& s) {
  return static_cast<std::size_t>(std::count_if(s.begin(), s.end(), startsCharacter));
}

// The first `characters` code points of a UTF-8 text.
std::string firstCharacters(const std::string& s, std::size_t characters) {
  std::size_t seen = 0;
  for (std::size_t i = 0; i < s.size(); ++i) {
    // The cut falls where the first surplus character starts: with "aéb" and a limit of 2, `b` at
    // byte 3 finds seen == 2 and "aé" is returned.
    if (startsCharacter(s[i]) && seen++ == characters) return s.substr(0, i);
  }
  return s;
}

// Without its first code point.
std::string dropFirstCharacter(const std::string& s) {
  std::size_t i = 1;
  while (i < s.size() && !startsCharacter(s[i])) ++i;
  // The size test keeps substr(1) away from an empty text, where it would throw.
  return s.size() <= 1 ? std::string() : s.substr(i);
}

}  // namespace

void TextField::setText(std::string t) {
  // The limit counts characters, not bytes, and 0 means no limit.
  text_ = maxLength_ > 0 ? firstCharacters(t, maxLength_) : std::move(t);
  redraw();
}

Native::Native(Display& display, Loop& loop, Input& input, std::string systemFont)
    : display_(display), loop_(loop), input_(input), font_(std::move(systemFont)) {
  fieldsLayer_ = display_.newGroup(&display_.overlay());
  fieldsLayer_->name = "textFields";
  alertsLayer_ = display_.newGroup(&display_.overlay());
  alertsLayer_->name = "alerts";
  input_.nativeText = [this](const std::string& t) { return onText(t); };
  input_.nativeKey = [this](const std::string& k) { return onKey(k); };
}

Native::~Native() {
  // Both hooks capture `this`, so Input must not keep them beyond this object.
  input_.nativeText = nullptr;
  input_.nativeKey = nullptr;
}

AlertId Native::showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                          std::function<void(const AlertAnswer&)> onAnswer) {
  Alert alert{AlertId(nextAlert_++), std::move(onAnswer), buttons, title, nullptr};
  // There is always at least one button: the layout divides by the count and onAlertKey() takes
  // the focus modulo it.
  if (alert.buttons.empty()) alert.buttons.push_back("OK");
  input_.cancelAll();  // the system takes the screen: touches in progress are cancelled
  buildAlertView(alert, message);
  alerts_.push_back(std::move(alert));
  placeRing(alerts_.back());
  announce(message.empty() ? title : title + ". " + message);
  return alerts_.back().id;
}

// Lays the panel out from the top down in its own coordinates, with `y` as the running bottom
// edge, and centres it on the screen at the end, when its height is known.
void Native::buildAlertView(Alert& alert, const std::string& message) {
  const float W = display_.width(), H = display_.height();
  auto view = display_.newGroup(alertsLayer_.get());
  view->name = "alert";
  auto shade = display_.newRect(view.get(), 0, 0, W, H);
  shade->name = "alertShade";
  shade->fill = Paint::solid(0, 0, 0, 0.4f);
  shade->onTouch = [](const TouchEvent&) { return true; };  // the game below gets nothing

  // On a 320 by 480 screen the panel is min(256, 240) = 240 wide with a pad of 14.4, and the lower
  // bounds of 12 and 11 set the text sizes.
  const float panelW = std::min(W * 0.8f, H * 0.5f);
  const float pad = panelW * 0.06f;
  const float titleSize = std::max(12.0f, H * 0.024f), textSize = std::max(11.0f, H * 0.02f);
  const float buttonH = titleSize * 2.4f;
  const float innerW = panelW - 2 * pad;

  auto panel = display_.newGroup(view.get());
  panel->name = "alertPanel";
  auto titleText = display_.newText(panel.get(), alert.title, pad, pad, {font_, titleSize, innerW, TextAlign::Center});
  titleText->name = "alertTitle";
  titleText->fill = Paint::solid(kInk);
  float y = pad + titleText->boxSize().y;
  if (!message.empty()) {
    auto body =
        display_.newText(panel.get(), message, pad, y + pad * 0.5f, {font_, textSize, innerW, TextAlign::Center});
    body->name = "alertMessage";
    body->fill = Paint::solid(kInk);
    y += pad * 0.5f + body->boxSize().y;
  }
  y += pad;

  // Two buttons share a row when each label fits its half on one line; more, or longer
  // labels, are stacked, as phone dialogs do.
  const std::size_t count = alert.buttons.size();
  // With two buttons on a panel 240 wide and a pad of 14.4, each share is 120 and a label may take
  // up to 105.6 on one line.
  const float share = panelW / static_cast<float>(count);
  const bool row = count <= 2 && std::all_of(alert.buttons.begin(), alert.buttons.end(), [&](const std::string& label) {
                     return display_.textEngine().layout(label, {font_, titleSize}).size.x <= share - pad;
                   });
  const float buttonsH = row ? buttonH : buttonH * static_cast<float>(count);
  // Made after the texts, since its height depends on theirs, and therefore sent to the back so
  // that it does not cover them.
  auto background = display_.newRoundedRect(panel.get(), 0, 0, panelW, y + buttonsH, pad * 0.6f);
  background->name = "alertBackground";
  background->fill = Paint::solid(kPanel);
  background->onTouch = [](const TouchEvent&) { return true; };
  background->toBack();

  for (std::size_t i = 0; i < count; ++i) {
    const float bw = row ? panelW / static_cast<float>(count) : panelW;
    const float bx = row ? bw * static_cast<float>(i) : 0;
    const float by = row ? y : y + buttonH * static_cast<float>(i);
    auto rule = display_.newRect(panel.get(), bx, by, bw, 1);
    rule->fill = Paint::solid(kRule);
    // Starts one unit below the rule, so the pressed colour leaves the line visible.
    auto hit = display_.newRect(panel.get(), bx, by + 1, bw, buttonH - 1);
    hit->name = "alertButton";
    hit->fill = Paint::solid(kPressed);
    hit->alpha = 0;  // shows only while pressed, so the panel's rounded corners stay
    hit->hitTestable = true;
    hit->keyboardFocusable = true;
    alert.hits.push_back(hit);
    auto label = display_.newText(panel.get(), alert.buttons[i], bx, by + (buttonH - titleSize * 1.2f) / 2,
                                  {font_, titleSize, bw, TextAlign::Center});
    label->name = "alertButtonLabel";
    label->fill = Paint::solid(kAccent);
    const AlertId id = alert.id;
    // Answers count buttons from 1; closeAlert() uses 0 for an alert closed without a button.
    const int index = static_cast<int>(i) + 1;
    // A plain pointer, because the handler is stored in this very rectangle: a shared one would
    // make it keep itself alive.
    Rect* hitRect = hit.get();
    hit->onTouch = [this, id, index, hitRect](const TouchEvent& e) {
      if (e.phase == TouchPhase::Began) {
        // With the touch's focus, the release arrives here even when the finger has slid off, so
        // the highlight is cleared and withinTarget decides whether it counts as a press.
        input_.setFocus(hitRect, e.id);
        hitRect->alpha = 1;
      } else if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Cancelled) {
        hitRect->alpha = 0;
        if (e.phase == TouchPhase::Ended && e.withinTarget) finish(id, {index, false});
      }
      return true;
    };
  }
  // The size is a placeholder; placeRing() fits the ring to the focused button.
  auto ring = display_.newRoundedRect(panel.get(), 0, 0, 1, 1, pad * 0.3f);
  ring->name = "alertFocusRing";
  ring->fill = Paint::none();
  ring->strokeColor = kAccent;
  ring->strokeWidth = std::max(2.0f, titleSize * 0.12f);
  ring->visible = false;
  alert.ring = ring;
  const Vec2 size{panelW, y + buttonsH};
  panel->x = (W - size.x) / 2;
  panel->y = (H - size.y) / 2;
  alert.view = view;
}

void Native::finish(AlertId id, AlertAnswer answer) {
  auto it = std::find_if(alerts_.begin(), alerts_.end(), [&](const Alert& a) { return a.id == id; });
  if (it == alerts_.end()) return;
  // Moved out and erased first, so the alert is off the stack before its answer is heard, and a
  // second finish() with the same id finds nothing.
  Alert alert = std::move(*it);
  alerts_.erase(it);
  alert.view->removeSelf();
  // Answers arrive as events on the loop, never inside the call that closed the alert.
  if (alert.onAnswer) loop_.after(0, [cb = std::move(alert.onAnswer), answer] { cb(answer); });
}

void Native::closeAlert(AlertId id) { finish(id, {0, true}); }

std::string Native::topAlertTitle() const { return alerts_.empty() ? std::string() : alerts_.back().title; }

std::vector<std::string> Native::topAlertButtons() const {
  return alerts_.empty() ? std::vector<std::string>{} : alerts_.back().buttons;
}

bool Native::answerTopAlert(const std::string& label) {
  if (alerts_.empty()) return false;
  const auto& buttons = alerts_.back().buttons;
  auto it = std::find(buttons.begin(), buttons.end(), label);
  if (it == buttons.end()) return false;
  // The index is worked out before finish() erases the alert that owns `buttons`.
  finish(alerts_.back().id, {static_cast<int>(it - buttons.begin()) + 1, false});
  return true;
}

std::string Native::topAlertFocus() const {
  if (alerts_.empty()) return {};
  const Alert& alert = alerts_.back();
  return alert.focus < alert.buttons.size() ? alert.buttons[alert.focus] : std::string();
}

void Native::placeRing(Alert& alert) {
  if (!alert.ring || alert.focus >= alert.hits.size()) return;
  // Ring and button share the panel as parent, so the button's position can be used directly. The
  // inset keeps the stroke within it: a button 120 wide with a stroke of 2 gets a ring 116 wide.
  const Rect& hit = *alert.hits[alert.focus];
  const float inset = alert.ring->strokeWidth;
  alert.ring->x = hit.x + inset;
  alert.ring->y = hit.y + inset;
  alert.ring->width = std::max(1.0f, hit.width - 2 * inset);
  alert.ring->height = std::max(1.0f, hit.height - 2 * inset);
  alert.ring->visible = input_.keyboardInUse();
}

// An alert holds the keyboard as it holds the screen: every key is its own.
bool Native::onAlertKey(Alert& alert, const std::string& key) {
  const std::size_t count = alert.buttons.size();
  if (key == "Escape") {
    // Closing erases the alert behind this reference, here and in the next branch, so nothing may
    // use `alert` afterwards.
    closeAlert(alert.id);
  } else if (key == "Enter" || key == "Space") {
    finish(alert.id, {static_cast<int>(alert.focus) + 1, false});
  } else if (key == "Tab" || key == "Right" || key == "Down" || key == "Shift+Tab" || key == "Left" || key == "Up") {
    const bool back = key == "Shift+Tab" || key == "Left" || key == "Up";
    // Adding count - 1 steps back without going below zero: from the first of three buttons, (0 +
    // 2) % 3 = 2, the last one.
    alert.focus = (alert.focus + (back ? count - 1 : 1)) % count;
    placeRing(alert);
    announce(alert.buttons[alert.focus]);
  } else {
    placeRing(alert);  // shows the ring: the keyboard is in use now
  }
  return true;
}

// --- Text fields --------------------------------------------------------------------------

std::shared_ptr<TextField> Native::newTextField(float x, float y, float width, float height) {
  auto field = std::make_shared<TextField>();
  field->x = x;
  field->y = y;
  field->width = width;
  field->height = height;
  field->view_ = display_.newGroup(fieldsLayer_.get());
  field->view_->name = "textField";
  field->redraw_ = [this](TextField& f) { redrawField(f); };
  // Must come before redrawField(), which looks the field up in fields_ to get the weak handle for
  // its touch handler; without it a touch could not focus the field.
  fields_.push_back(field);
  redrawField(*field);
  return field;
}

void Native::removeTextField(const std::shared_ptr<TextField>& field) {
  if (!field || field->removed_) return;
  // Focus goes while the field does not yet count as removed, so its listener still hears "ended".
  if (focus_.lock() == field) setKeyboardFocus(nullptr);
  field->removed_ = true;
  field->view_->removeSelf();
  std::erase(fields_, field);
}

void Native::redrawField(TextField& field) {
  Group& view = *field.view_;
  // This can remove the box whose own onTouch is running, since a touch leads here through
  // setKeyboardFocus(); Input::deliver() therefore calls a copy of the handler.
  view.clear();
  view.x = field.x;
  view.y = field.y;
  const bool focused = focus_.lock().get() == &field;
  auto box = display_.newRoundedRect(&view, 0, 0, field.width, field.height, field.height * 0.15f);
  box->name = "textFieldBox";
  box->keyboardFocusable = true;
  box->keyboardName = field.placeholder_.empty() ? "text field" : field.placeholder_;
  box->fill = Paint::solid(1, 1, 1, 1);
  box->strokeColor = focused ? kAccent : kRule;
  box->strokeWidth = focused ? 2.0f : 1.0f;
  // The handler holds the field weakly, so the box on screen does not keep a field alive that its
  // owners have let go.
  std::weak_ptr<TextField> weak;
  for (auto& f : fields_) {
    if (f.get() == &field) weak = f;
  }
  box->onTouch = [this, weak](const TouchEvent& e) {
    if (e.phase == TouchPhase::Ended) {
      if (auto f = weak.lock()) setKeyboardFocus(f);
    }
    return true;
  };
  const bool empty = field.text_.empty();
  std::string shown = empty ? field.placeholder_ : field.text_;
  // One star for each character, not each byte, so "né" shows as two.
  if (!empty && field.secure_) shown = std::string(countCharacters(field.text_), '*');
  // The bar serves as the caret; an empty field with focus shows it in place of the placeholder.
  if (focused) shown = (empty ? std::string() : shown) + "|";
  const float size = field.height * 0.55f;
  // A text wider than the box shows its end, where the typing goes on, as a phone's field scrolls.
  const TextStyle style{font_, size, 0, TextAlign::Left};
  // Leaves a quarter of the height free on either side: a field of 200 by 40 has room for 180,
  // starting at 10.
  const float room = field.width - field.height * 0.5f;
  while (!shown.empty() && display_.textEngine().layout(shown, style).size.x > room) {
    shown = dropFirstCharacter(shown);
  }
  auto label = display_.newText(&view, shown, field.height * 0.25f, (field.height - size * 1.2f) / 2, style);
  label->name = "textFieldText";
  label->fill = Paint::solid(empty && !focused ? kRule : kInk);
}

void Native::setKeyboardFocus(const std::shared_ptr<TextField>& field) {
  auto old = focus_.lock();
  if (old == field) return;
  // Set before any redraw, because redrawField() reads focus_ to choose the border and the caret.
  // The old field hears "ended" before the new one hears "began".
  focus_ = field;
  if (old && !old->removed_) {
    redrawField(*old);
    if (old->onInput) old->onInput("ended", *old);
  }
  if (field) {
    if (!headless) SDL_StartTextInput();
    redrawField(*field);
    if (field->onInput) field->onInput("began", *field);
  } else if (!headless) {
    // Text input stops only when no field takes over; keyDown() then sends letters and digits as
    // named keys again.
    SDL_StopTextInput();
  }
}

bool Native::onText(const std::string& typed) {
  // An open alert swallows typing, so a focused field beneath it stays unchanged.
  if (!alerts_.empty()) return true;
  auto field = focus_.lock();
  if (!field) return false;
  std::string added = typed;
  if (field->maxLength_ > 0) {
    const std::size_t have = countCharacters(field->text_);
    // Typing is cut to the space left: with a limit of 5 and 3 characters present, "abcd" adds
    // "ab". The subtraction is unsigned and is reached only when `have` is below the limit.
    added = have >= field->maxLength_ ? std::string() : firstCharacters(typed, field->maxLength_ - have);
  }
  // Text that finds no space is still consumed, so it does not reach the game, and no "editing" is
  // sent.
  if (added.empty()) return true;
  field->text_ += added;
  redrawField(*field);
  if (field->onInput) field->onInput("editing", *field);
  return true;
}

bool Native::onKey(const std::string& key) {
  if (!alerts_.empty()) return onAlertKey(alerts_.back(), key);
  auto field = focus_.lock();
  if (!field) return false;
  if (key == "Backspace") {
    // Consumed without an "editing" event, as nothing changed.
    if (field->text_.empty()) return true;
    popUtf8(field->text_);
    redrawField(*field);
    if (field->onInput) field->onInput("editing", *field);
    return true;
  }
  if (key == "Enter") {
    // Submitting does not itself drop the focus; that is left to the listener.
    if (field->onInput) field->onInput("submitted", *field);
    return true;
  }
  // Letters, digits and the space bar reach a field as typed text; a named one came from
  // a script's key line and types itself.
  if (key == "Space") return onText(" ");
  if (key.size() == 1) return onText(key);
  return false;  // Tab, the arrows and Escape move on from the field
}

bool Native::openURL(const std::string& url) {
  const bool allowed = url.starts_with("https://") || url.starts_with("http://") || url.starts_with("mailto:");
  if (!allowed) return false;
  // Noted before the attempt, so the list also holds addresses that were not opened, as in
  // headless mode.
  openedURLs.push_back(url);
  if (headless) return true;
  return SDL_OpenURL(url.c_str()) == 0;
}

}  // namespace rt
