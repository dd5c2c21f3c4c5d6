/*
 * Gives display objects their button behaviour and builds the icon buttons and the close button on
 * top of it. A press inside the object takes the focus for its touch, and only a touch whose focus
 * is still there can end as a release. While a screen transition runs, a game is being restored or
 * the object is disabled, touches are taken but do nothing.
 */
#include "ui/buttons.h"

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "effects/rotating_circles.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/input/input.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "ui/keyboard_play.h"
#include "ui/message_window.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

bool frameworkBusy() {
  return !baseState.transitionOutStatus.empty() || !baseState.transitionInStatus.empty() || processFlags.restoringGame;
}

// Edges count as inside.
bool inside(const rt::Node& object, const rt::TouchEvent& e) {
  const rt::Bounds b = object.contentBounds();
  if (b.empty()) return true;
  return e.x >= b.xMin && e.x <= b.xMax && e.y >= b.yMin && e.y <= b.yMax;
}

}  // namespace

// The handler gets Began for a press inside, Ended for a release inside, and Cancelled for a
// release that slid off the object. Moved is not passed on.
void fw_buttonTouch(const std::shared_ptr<rt::Node>& object, ButtonHandler handler, const std::string& label,
                    bool noFocus) {
  object->enabled = true;
  object->keyboardFocusable = true;
  rt::Node* self = object.get();
  object->onTouch = [self, handler = std::move(handler), label, noFocus](const rt::TouchEvent& event) {
    if (frameworkBusy() || !self->enabled) return true;
    auto& input = rt::app().input();
    rt::TouchEvent e = event;
    switch (e.phase) {
      case rt::TouchPhase::Began:
        if (!inside(*self, e)) return true;
        zprint('B', "BUTTON PRESSED:", label);
        // With noFocus this is skipped, and the focus test under Ended then drops the release:
        // such a button acts on the press and is not disabled by letting go.
        if (!noFocus) input.setFocus(self, e.id);
        if (handler) handler(e);
        return true;
      case rt::TouchPhase::Moved: return true;
      case rt::TouchPhase::Cancelled:
        if (input.focus(e.id) == self) input.setFocus(nullptr, e.id);
        return true;
      case rt::TouchPhase::Ended:
        // A finger that went down elsewhere and is lifted over this object has no focus here, so
        // it does not press the button.
        if (input.focus(e.id) != self) return true;
        input.setFocus(nullptr, e.id);
        if (inside(*self, e)) {
          zprint('B', "BUTTON RELEASED:", label);
          // Disabled before the handler runs, so a quick second tap cannot start the action twice,
          // and the handler can still enable the object again if it is meant for repeated presses.
          self->enabled = false;
        } else {
          // Changed in the copy, since the event itself is const. The object stays enabled, so the
          // player can try again.
          e.phase = rt::TouchPhase::Cancelled;
        }
        if (handler) handler(e);
        return true;
    }
    return true;
  };
}

// The disc takes the touches and the image only shows the state. With two or more filenames, each
// accepted event flips the state between 0 and 1 and changes the picture before onEventRoutine is
// called, so the routine already sees the new one.
IconButton fw_newIconButton(const IconButtonParams& params, const std::string& key) {
  auto& display = rt::app().display();
  auto group = display.newGroup(params.group);
  group->name = params.filenames.empty() ? "iconButton" : params.filenames.front();
  const float x = static_cast<float>(params.x), y = static_cast<float>(params.y), w = static_cast<float>(params.width);
  auto disc = display.newCircle(group.get(), x, y, w / 2);
  disc->fill = rt::Paint::solid(0, 0, 0, 0.5f);
  // Shared, because the handler holds its own copy of imageName: the flip made there must reach
  // the number that copy reads.
  auto state = std::make_shared<int>(params.state);
  auto imageName = [filenames = params.filenames, state] {
    const std::size_t i = filenames.size() > 1 && *state == 1 ? 1 : 0;
    return filenames.empty() ? std::string() : "images/" + filenames[i];
  };
  auto image = display.newImage(group.get(), imageName(), x, y, w, w);
  IconButton button{disc, group};
  std::optional<RotatingCircles> circles;
  if (params.circles) circles = showRotatingCircles(group.get(), image.get(), false);

  // Locked only when needed: a strong pointer in a handler stored by the group's own disc could
  // keep both alive after the group is removed.
  rt::Ref<rt::Group> groupRef = group;
  rt::Image* imagePtr = image.get();
  fw_buttonTouch(
      disc,
      [params, state, imageName, groupRef, imagePtr, circles, discPtr = disc.get()](const rt::TouchEvent& e) {
        // This comes before the onEvent test, so a button that acts on began is also enabled again
        // or dimmed when it is let go.
        if (e.phase == rt::TouchPhase::Ended) {
          if (params.multiPress) {
            discPtr->enabled = true;
          } else if (auto g = groupRef.lock()) {
            g->alpha = 0.35f;
          }
        }
        const char* phase = e.phase == rt::TouchPhase::Began   ? "began"
                            : e.phase == rt::TouchPhase::Ended ? "ended"
                                                               : "";
        if (params.onEvent != phase) return;
        if (circles && !params.multiPress) {
          // The turning is stopped before its picture is removed, so the loop is not left turning
          // an image that is gone. A multiPress button keeps its circles for the next press.
          rt::app().loop().cancel(circles->turning);
          // Captured values are const in this lambda, so the ring is removed through a copy of its
          // reference.
          rt::Ref<rt::Image> ring = circles->image;
          ring.remove();
        }
        if (params.filenames.size() > 1) {
          *state = 1 - *state;
          imagePtr->path = imageName();
        }
        zprint('t', "ICON BUTTON:", params.filenames.empty() ? std::string() : params.filenames.front(),
               " state:", *state);
        if (params.onEventRoutine) params.onEventRoutine(e);
      },
      params.filenames.empty() ? std::string() : params.filenames.front());
  // A later button with the same key takes over the entry.
  if (!key.empty()) uiState.iconGroups[key] = group;
  return button;
}

bool showCloseButton(const std::string& label, rt::Group& group, CloseScreen screen) {
  // close_D holds a single button, so the earlier one must go before its reference is overwritten.
  uiState.close_D.remove();
  auto& display = rt::app().display();
  const float size = static_cast<float>(0.075 * layoutUnits.W);
  auto button =
      display.newImage(&group, "images/closebutton.png", static_cast<float>(layoutUnits.W) - size, 0, size, size);
  button->name = "closeButton";
  button->keyboardName = "Close";
  makeLastStop(*button);
  // A screen of 400 by 800 has the ratio 2 and counts as tall; one of 480 by 800 has about 1.67
  // and is adjusted only when it has a notch offset.
  const bool tallOrNotched = layoutUnits.H / layoutUnits.W > 16.0 / 9.0 || uiState.notchAddY > 0;
  if (tallOrNotched) {
    if (screen == CloseScreen::Tutorial) {
      button->y += static_cast<float>(layoutUnits.H01);
      button->x -= static_cast<float>(0.012 * layoutUnits.W);
    } else {
      button->y += static_cast<float>(uiState.notchAddY);
    }
  }
  uiState.close_D = button;
  fw_buttonTouch(
      button,
      [label, screen](const rt::TouchEvent& e) {
        // Closes on the press, in line with the noFocus argument below, which keeps the release
        // from being handed on.
        if (e.phase != rt::TouchPhase::Began) return;
        if (!baseState.transitionOutStatus.empty() || !baseState.transitionInStatus.empty()) return;
        zprint('T', "CLOSE:", label);
        playSound(audioState.s_newselection, 0.5);
        removeMessageWindow();
        if (screen == CloseScreen::BibleNavigation) {
          screenGroups.G_navigateBible.remove();
          screenGroups.G_navigateChapter.remove();
        } else if (screen == CloseScreen::EmailRegistration) {
          screenGroups.G_emailReg.remove();
          rt::app().native().setKeyboardFocus(nullptr);
        }
        // The label doubles as the screen's name in the registry. An unknown name, or an entry
        // without a target of its own, leads to the title screen.
        const ScreenEntry* entry = findScreen(label);
        goToScreen(entry && !entry->closeLeadsTo.empty() ? entry->closeLeadsTo : "titleScreen");
      },
      label, true);
  return true;
}

}  // namespace tessaly
