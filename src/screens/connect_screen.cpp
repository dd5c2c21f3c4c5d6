/*
 * Offers the ways to register, plus "Later", on a screen that is laid out from the bottom up:
 * buttons first, then a benefits list shrunk to fit what is left. Which buttons appear depends on
 * whether Apple and Facebook sign-in are available. Facebook answers through callbacks that may
 * come after the screen has gone, so they hold references and check the group before acting.
 * Repeated calls within a short time are dropped, and in automation mode the screen presses a
 * button by itself.
 */
#include "screens/connect_screen.h"

#include <functional>
#include <optional>
#include <vector>

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "economy/economy_state.h"
#include "identity/apple_sign_in.h"
#include "identity/facebook.h"
#include "runtime/core/loop.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/input/input.h"
#include "runtime/input/touch.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "ui/bar_button.h"
#include "ui/game_heading.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

constexpr double kRepeatGuard = 1500;  // ms: a second call this soon is the same request

// One attempted blank counts as having played; this decides both the music and where "Later"
// leads.
bool hasPlayed() { return G.numberOfBlanksAttempted.number() >= 1; }

// A new player's music is left alone. Without lives, a player whose buyer count is 0 gets the
// money music and others keep what is playing. With lives the start music plays. Neither track is
// restarted when it is already on.
void connectMusic() {
  if (!hasPlayed()) return;
  if (G.lives.number() < 1) {
    if (G.buyer.number() == 0 && audioState.currentMusic != audioState.moneyMusic)
      playMusic(audioState.moneyMusic, -1, 0, 0);
  } else if (audioState.currentMusic != screensState.startGameMusic) {
    playMusic(screensState.startGameMusic, -1);
  }
}

std::string benefits() {
  return "> Get " + std::to_string(screensState.goldForRegistration) + " Gold\n> " +
         std::to_string(screensState.livesForRegistration) +
         " Extra Lives\n> Unlimited Navigation\n> Worldwide Ranking\n> And More!";
}

// What a successful Facebook login hides: the two connect buttons with their labels.
struct ConnectButtons {
  // References rather than owners: the nodes may be removed with the screen before the login
  // answers, and get() then yields null.
  std::vector<rt::Ref<rt::Node>> hiddenAfterFacebook;
};

void afterFacebookConnect(const ConnectButtons& buttons) {
  for (const auto& node : buttons.hiddenAfterFacebook) {
    if (auto* n = node.get()) n->visible = false;
  }
  // The flag tells whether the title screen has been seen in this run; if not, the player goes
  // there first rather than straight into a match.
  goToScreen(economyState.reachedTitleScreen ? "matchScreen" : "titleScreen", 10, {"L_afterFBconnectSuccessful"});
}

bool appleButtonDue() { return offerSignInWithApple(); }

// Drawn and touched on its own, as the platform's sign-in buttons are. Returns its upper edge.
float appleButton(rt::Group& group) {
  auto& display = rt::app().display();
  const float size = f(0.7 * layoutUnits.mainFontSize);
  auto label =
      display.newText(&group, "Sign in with Apple", 0, 0, {layoutUnits.fonts[2], size, 0, rt::TextAlign::Left});
  label->fill = rt::Paint::solid(1, 1, 1);
  // The label is made first at 0, 0 because its measured size sets the logo, the button and the
  // positions of all three. For a text of 100 x 20 the button is 175 x 36 and the logo 16 square.
  const rt::Vec2 text = label->boxSize();
  const float logo = 0.8f * text.y;
  const float width = 1.75f * text.x, height = 1.8f * text.y;
  const float centreY = f(layoutUnits.H - 2.2 * layoutUnits.mainFontSize);
  auto button = display.newRoundedRect(&group, f(layoutUnits.MW), centreY, width, height, height * 0.2f);
  button->anchorX = button->anchorY = 0.5f;
  button->name = "appleButton";
  button->fill = rt::Paint::solid(0, 0, 0);
  button->strokeColor = {1, 1, 1, 1};
  button->strokeWidth = 1.5f;
  // Logo, gap and text are centred as one row. With the same 100 x 20 text the row is 16 + 6 + 100
  // = 122 wide, so it starts 61 left of the middle and the label 22 further on.
  const float left = f(layoutUnits.MW) - (logo + text.y * 0.3f + text.x) / 2;
  auto apple = display.newImage(&group, "images/apple-white.png", left, centreY - logo / 2, logo, logo);
  label->x = left + logo + text.y * 0.3f;
  label->y = centreY - text.y / 2;
  // The button was drawn after the label and would cover it.
  label->toFront();
  // The handler is stored in the button itself, so it holds a plain pointer; a shared one would
  // keep the button alive through its own handler.
  rt::Rect* self = button.get();
  button->onTouch = [self](const rt::TouchEvent& e) {
    // While a screen is sliding in or out, touches are swallowed without effect, so a sign-in
    // cannot start in the middle of a transition.
    if (!baseState.transitionInStatus.empty() || !baseState.transitionOutStatus.empty()) return true;
    auto& input = rt::app().input();
    // Focus keeps the rest of this touch coming to the button even when the finger slides off it;
    // it has to be given back on both Ended and Cancelled.
    if (e.phase == rt::TouchPhase::Began) input.setFocus(self, e.id);
    if (e.phase == rt::TouchPhase::Ended || e.phase == rt::TouchPhase::Cancelled) input.setFocus(nullptr, e.id);
    const bool down = e.phase == rt::TouchPhase::Began || e.phase == rt::TouchPhase::Moved;
    self->fill = rt::Paint::solid(down ? rt::Color{0, 0, 0.3f, 1} : rt::Color{0, 0, 0, 1});
    self->strokeColor = down ? rt::Color{0.2f, 0.5f, 1, 1} : rt::Color{1, 1, 1, 1};
    // Because of the focus a release can also arrive from outside the button, and such a release
    // must not sign in.
    if (e.phase == rt::TouchPhase::Ended && e.withinTarget) {
      playSound(audioState.s_newselection, 0.5);
      appleSignIn();
    }
    return true;
  };
  // The button is anchored at its centre, so its upper edge is half a height above centreY.
  return centreY - height / 2;
}

}  // namespace

void clearConnectGroup() { screenGroups.G_connect.remove(); }

void connectScreen(const std::string& origin) {
  rt::trace("screen", "connectScreen");
  const double now = loop().now();
  // An empty time means that the screen has not been built yet. A call exactly 1500 ms after the
  // last build is still ignored, and ignored calls do not extend the wait.
  if (screensState.timerAtlastConnectScreen && now - *screensState.timerAtlastConnectScreen <= kRepeatGuard) {
    zprint('T', "connectScreen ignored: built ", now - *screensState.timerAtlastConnectScreen, " ms ago");
    return;
  }
  zprint('T', "connectScreen from ", origin);
  screensState.timerAtlastConnectScreen = now;
  clearConnectGroup();
  connectMusic();

  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = "G_connect";
  screenGroups.G_connect = group;

  const bool notched = G.phoneHasNotch == "YES";
  const GameHeading heading = showGameHeading(group.get(), layoutUnits.H03 + (notched ? layoutUnits.H04 : 0), -0.02);
  auto title = display.newText(group.get(), "Connect!", f(layoutUnits.MW), heading.bottom() + f(layoutUnits.H02),
                               {layoutUnits.fonts[5], f(1.2 * layoutUnits.mainFontSize), 0, rt::TextAlign::Left});
  title->anchorX = 0.5f;
  title->name = "connectHeading";
  title->fill = rt::Paint::solid(1, 1, 0);
  // Shared because the login callback outlives this function. It is still empty here and is filled
  // further down, once the buttons exist; the callback reads it only after a login.
  auto buttons = std::make_shared<ConnectButtons>();
  const std::function<void()> pressFacebook = [buttons] {
    playSound(audioState.s_newselection, 0.5);
    loginToFacebook(
        [buttons] {
          // The login can succeed after the player has left; without the group there is nothing to
          // hide and no screen change to make.
          if (screenGroups.G_connect) afterFacebookConnect(*buttons);
        },
        facebookLoginFailed_connect);
  };
  const std::function<void()> pressLater = [] {
    playSound(audioState.s_newselection, 0.5);
    goToScreen(hasPlayed() ? "matchScreen" : "titleScreen", 1, {"Connect"});
  };

  // The buttons stand from the bottom up, above the Apple button when it shows; the benefits
  // fill the room left under the heading.
  float lowest = f(layoutUnits.H - layoutUnits.H04);
  if (appleButtonDue()) lowest = appleButton(*group) - f(layoutUnits.H02);
  BarButtonParams p;
  p.group = group.get();
  p.fontSize = 0.85 * layoutUnits.mainFontSize;
  p.label = "Later";
  p.onRelease = pressLater;
  const BarButton later = newBarButton(p);
  // Each button is made first and moved afterwards, since its height is known only then. The same
  // parameter object serves all of them, with only label and action replaced.
  later.moveTo(lowest - later.height());
  p.label = "Connect via Email";
  p.onRelease = [] {
    playSound(audioState.s_newselection, 0.5);
    goToScreen("emailRegistrationScreen");
  };
  const BarButton email = newBarButton(p);
  email.moveTo(later.bar->y - f(layoutUnits.H02) - email.height());
  // Facebook is offered only where a login can work; without it the benefits reach down to
  // the e-mail button.
  std::optional<BarButton> facebook;
  if (facebookAvailable()) {
    p.label = "Connect via Facebook";
    p.onRelease = pressFacebook;
    facebook = newBarButton(p);
    facebook->moveTo(email.bar->y - f(layoutUnits.H02) - facebook->height());
    // Remembered so that facebookLoginFailed_connect can find the bar later.
    screensState.hilightFB_D = facebook->bar;
    // The "Later" button is not in this list and stays visible after a login.
    buttons->hiddenAfterFacebook = {facebook->bar, facebook->label, email.bar, email.label};
  }
  const float highestButton = facebook ? facebook->bar->y : email.bar->y;

  const float listTop = title->contentBounds().yMax + f(layoutUnits.H02);
  float size = f(0.9 * layoutUnits.mainFontSize);
  std::shared_ptr<rt::Text> list;
  // Each round removes the last attempt and sets the text 5% smaller until it ends H02 above the
  // highest button. From a size of 36 the tries are 36, 34.2, 32.5 and so on. The floor of 4
  // guarantees an end even if the list still does not fit.
  do {
    if (list) list->removeSelf();
    list = display.newText(group.get(), benefits(), f(layoutUnits.W10), listTop,
                           {layoutUnits.fonts[4], size, f(0.85 * layoutUnits.W), rt::TextAlign::Left});
    size *= 0.95f;
  } while (list->contentBounds().yMax > highestButton - f(layoutUnits.H02) && size > 4);
  list->name = "benefits";
  list->fill = rt::Paint::solid(1, 1, 1);

  group->y = f(layoutUnits.H);  // laid out in place, then it comes up from below
  groupsIn(1, {{1, "G_connect", screenGroups.G_connect}});
  groupsOutReplacedBy("connectScreen");

  if (processFlags.automationMode) {
    // An automated run without lives takes the Facebook login if its button is there; otherwise it
    // presses "Later", and does so a second sooner.
    const bool viaFacebook = G.lives.number() < 1 && facebook;
    const rt::Ref<rt::Rect> bar = viaFacebook ? facebook->bar : later.bar;
    loop().after(viaFacebook ? 2000 : 1000, [bar, press = viaFacebook ? pressFacebook : pressLater] {
      auto* b = bar.get();
      // The screen may have been removed, or the bar disabled, while the timer ran; either way
      // nothing is pressed.
      if (!b || !b->enabled) return;
      b->enabled = false;
      press();
    });
  }
}

// The bar may be gone by the time the failure arrives, in which case there is nothing to restore.
// Otherwise it becomes enabled again and gets its normal colour back, so that the player can
// retry.
void facebookLoginFailed_connect() {
  auto bar = screensState.hilightFB_D.lock();
  if (!bar) return;
  bar->enabled = true;
  bar->fill = rt::Paint::solid(layoutUnits.color2a);
}

}  // namespace tessaly
