/*
 * These tests send touches to a headless scene and check which listeners hear them and in what
 * order. A touch goes to the topmost listener under the finger and carries on to the one beneath
 * while handlers return false. An object that takes the focus hears the rest of the touch wherever
 * the finger goes. Most tests compare a shared log of phases, filled by the listeners.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless.h"

namespace {

using tessaly::testing::HeadlessTest;

class Touch : public HeadlessTest {
 protected:
  std::vector<std::string> log;
  // Makes a listener that logs "who:phase", with ":outside" added when the touch is off its
  // target. Its result decides whether the touch stops here (true) or goes on to what lies beneath
  // (false).
  std::function<bool(const rt::TouchEvent&)> recorder(const std::string& who, bool handled = true) {
    return [this, who, handled](const rt::TouchEvent& e) {
      log.push_back(who + ":" + rt::touchPhaseName(e.phase) + (e.withinTarget ? "" : ":outside"));
      return handled;
    };
  }
};

TEST_F(Touch, TopmostListenerFirstAndFallThroughWhenUnhandled) {
  auto below = display().newRect(nullptr, 0, 0, 100, 100);
  below->onTouch = recorder("below");
  auto above = display().newRect(nullptr, 0, 0, 100, 100);
  above->onTouch = recorder("above", false);
  auto decoration = display().newRect(nullptr, 0, 0, 100, 100);  // no listener: not a target
  auto hidden = display().newRect(nullptr, 0, 0, 100, 100);
  hidden->onTouch = recorder("hidden");
  hidden->visible = false;
  app().input().tap(50, 50);
  // Each phase runs from top to bottom on its own, so both began entries come before the first
  // ended.
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began", "above:ended", "below:ended"}));
}

TEST_F(Touch, GroupListenerHearsTouchesOnItsChildren) {
  auto group = display().newGroup();
  group->onTouch = recorder("group");
  // The circle's box covers 10..20 both ways, so 15,15 is its centre. It has no listener, and its
  // group hears the touch instead; 200,200 misses it.
  display().newCircle(group.get(), 10, 10, 5);
  app().input().tap(15, 15);
  app().input().tap(200, 200);
  EXPECT_EQ(log, (std::vector<std::string>{"group:began", "group:ended"}));
}

TEST_F(Touch, FocusedObjectGetsTheReleaseOutsideAndTheCancel) {
  auto button = display().newRect(nullptr, 0, 0, 100, 50);
  // The handler keeps a raw pointer. A shared one, stored inside the button's own handler, would
  // keep the button alive for good.
  rt::Rect* raw = button.get();
  button->onTouch = [this, raw](const rt::TouchEvent& e) {
    if (e.phase == rt::TouchPhase::Began) app().input().setFocus(raw, e.id);
    log.push_back(std::string(rt::touchPhaseName(e.phase)) + (e.withinTarget ? "" : ":outside"));
    return true;
  };
  auto elsewhere = display().newRect(nullptr, 0, 300, 100, 50);
  elsewhere->onTouch = recorder("elsewhere");
  auto& input = app().input();
  input.touch(rt::TouchPhase::Began, 10, 10);
  // This point lies over the other rectangle, which spans 300..350, yet the focused button hears
  // it and the other hears nothing.
  input.touch(rt::TouchPhase::Moved, 10, 320);
  input.touch(rt::TouchPhase::Ended, 10, 320);
  EXPECT_EQ(log, (std::vector<std::string>{"began", "moved:outside", "ended:outside"}));

  log.clear();
  input.touch(rt::TouchPhase::Began, 10, 10);
  app().native().showAlert("Wait", "", {"OK"}, nullptr);  // a system dialog takes the screen
  input.touch(rt::TouchPhase::Ended, 10, 10);
  // The alert cost the button its touch: it hears one cancel, and the later release does not reach
  // it.
  EXPECT_EQ(log, (std::vector<std::string>{"began", "cancelled"}));
  EXPECT_EQ(input.focus(), nullptr);
}

TEST_F(Touch, TransparentObjectsAreNotHitUnlessAskedTo) {
  auto blocker = display().newRect(nullptr, 0, 0, 540, 960);
  blocker->alpha = 0;
  blocker->onTouch = recorder("blocker");
  app().input().tap(5, 5);
  EXPECT_TRUE(log.empty());
  blocker->hitTestable = true;
  app().input().tap(5, 5);
  // The two entries are began and ended. Being hit depends on hitTestable here, as the object
  // stays fully transparent.
  EXPECT_EQ(log.size(), 2u);
}

TEST_F(Touch, AHandlerThatRemovesWhatLiesBeneathLetsTheTouchFallThroughSafely) {
  // A full-screen layer whose handler tears down the screen below it (as a screen change
  // does) and still lets the touch go on: the removed objects must not hear it.
  auto screen = display().newGroup();
  auto button = display().newRect(screen.get(), 0, 0, 100, 100);
  button->onTouch = recorder("button");
  auto panel = display().newRect(screen.get(), 0, 0, 100, 100);
  panel->onTouch = recorder("panel");
  // Weak pointers watch the objects without keeping them alive. With the local handles reset, the
  // scene is what holds them, so removing the screen can really free them.
  std::weak_ptr<rt::Node> buttonAlive = button, panelAlive = panel;
  button.reset();
  panel.reset();
  auto cover = display().newRect(nullptr, 0, 0, 540, 960);
  // The screen is captured by reference, so resetting it here drops the test's last handle while
  // the touch is still being passed on.
  cover->onTouch = [this, &screen](const rt::TouchEvent& e) {
    log.push_back(std::string("cover:") + rt::touchPhaseName(e.phase));
    if (screen) {
      screen->removeSelf();
      screen.reset();
    }
    return false;
  };
  app().input().touch(rt::TouchPhase::Began, 50, 50);
  EXPECT_TRUE(buttonAlive.expired() && panelAlive.expired()) << "the screen below was freed";
  EXPECT_EQ(log, (std::vector<std::string>{"cover:began"}));
}

}  // namespace
