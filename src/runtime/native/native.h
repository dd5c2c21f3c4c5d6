#pragma once
// The native layer: what a phone's system draws above the game. Alerts (title, message,
// buttons; the answer arrives asynchronously) and single-line text fields with keyboard
// focus, drawn by the runtime into the display's overlay so they look and behave alike
// on every platform and can be answered by tests by button label. Also opening a URL.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/core/id.h"
#include "runtime/display/display.h"

namespace rt {

class Loop;
class Input;

struct AlertAnswer {
  int index = 0;           // the button pressed, counted from 1; 0 when cancelled
  bool cancelled = false;  // closed by the program (closeAlert) or dismissed with Escape
};

using AlertId = Id<struct AlertTag>;

// A single-line text field. Input events: "began" (took keyboard focus), "editing" (text
// changed), "submitted" (Enter), "ended" (lost focus).
class TextField {
 public:
  const std::string& text() const { return text_; }
  void setText(std::string t);
  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string p) {
    placeholder_ = std::move(p);
    redraw();
  }
  void setSecure(bool on) {
    secure_ = on;
    redraw();
  }  // stars instead of the characters
  // The most characters (code points) the field holds: typing stops there and a longer text
  // set by the program is cut. 0: no limit.
  void setMaxLength(std::size_t characters) {
    maxLength_ = characters;
    setText(text_);
  }
  std::size_t maxLength() const { return maxLength_; }
  std::function<void(const std::string& phase, TextField& field)> onInput;
  float x = 0, y = 0, width = 0, height = 0;
  bool removed() const { return removed_; }

 private:
  friend class Native;
  void redraw() {
    if (redraw_ && !removed_) redraw_(*this);
  }
  std::string text_, placeholder_;
  bool secure_ = false;
  std::size_t maxLength_ = 0;
  std::function<void(TextField&)> redraw_;
  std::shared_ptr<Group> view_;
  bool removed_ = false;
};

class Native {
 public:
  Native(Display& display, Loop& loop, Input& input, std::string systemFont);
  ~Native();

  AlertId showAlert(const std::string& title, const std::string& message, const std::vector<std::string>& buttons,
                    std::function<void(const AlertAnswer&)> onAnswer);
  // Closes an alert as if cancelled (its listener hears cancelled); unknown ids are ignored.
  void closeAlert(AlertId id);
  // The alert on top, if any.
  bool alertShowing() const { return !alerts_.empty(); }
  std::string topAlertTitle() const;
  std::vector<std::string> topAlertButtons() const;
  // Presses the button of the top alert with this label; false when there is none.
  bool answerTopAlert(const std::string& label);

  std::shared_ptr<TextField> newTextField(float x, float y, float width, float height);
  void removeTextField(const std::shared_ptr<TextField>& field);
  void setKeyboardFocus(const std::shared_ptr<TextField>& field);  // null: none
  std::shared_ptr<TextField> keyboardFocus() const { return focus_.lock(); }

  // Opens an address in the system's browser; only http, https and mailto are opened.
  bool openURL(const std::string& url);
  std::vector<std::string> openedURLs;  // what was asked, in order (tests read it)
  bool headless = false;                // headless runs never start a browser

  // Keyboard play on an alert: the label of the button with the focus (the first at first).
  std::string topAlertFocus() const;
  // Hears what a player without sight of the screen needs read: an alert's title and
  // message as it appears, then each alert button the keyboard moves to.
  std::function<void(const std::string& text)> onAnnounce;

 private:
  struct Alert {
    AlertId id;
    std::function<void(const AlertAnswer&)> onAnswer;
    std::vector<std::string> buttons;
    std::string title;
    std::shared_ptr<Group> view;
    std::vector<std::shared_ptr<Rect>> hits;  // the buttons' touch targets, in order
    std::shared_ptr<Rect> ring;               // the keyboard's focus ring, shown while it is in use
    std::size_t focus = 0;
  };
  void buildAlertView(Alert& alert, const std::string& message);
  void finish(AlertId id, AlertAnswer answer);
  void redrawField(TextField& field);
  bool onText(const std::string& typed);
  bool onKey(const std::string& key);
  bool onAlertKey(Alert& alert, const std::string& key);
  void placeRing(Alert& alert);
  void announce(const std::string& text) {
    if (onAnnounce && !text.empty()) onAnnounce(text);
  }

  Display& display_;
  Loop& loop_;
  Input& input_;
  std::string font_;
  std::shared_ptr<Group> fieldsLayer_;
  std::shared_ptr<Group> alertsLayer_;
  std::vector<Alert> alerts_;
  std::vector<std::shared_ptr<TextField>> fields_;
  std::weak_ptr<TextField> focus_;
  std::uint64_t nextAlert_ = 1;
};

}  // namespace rt
