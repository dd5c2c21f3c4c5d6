/*
 * Checks which display objects hear a touch, and how SDL's mouse and finger events are reduced to
 * the one touch the game knows. The Touch tests send touches through the headless app's input, and
 * the handlers append to a shared log whose order is compared. The PointerTouches tests feed
 * hand-built SDL events to take() and compare short texts such as "began 270,480". PointerTouches
 * remembers which pointer is down, so the order of events within a case is part of the case. The
 * last fixture sends its events through SDL's queue and a real renderer, to include SDL's own
 * scaling.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/input/pointer_touches.h"
#include "support/headless.h"

namespace {

using tessaly::testing::HeadlessTest;

class Touch : public HeadlessTest {
 protected:
  std::vector<std::string> log;
  // Makes a handler that logs entries such as "above:began", with ":outside" added when the touch
  // is no longer over its target. The handled value is what the handler returns: false lets the
  // touch go on to the object beneath. The handler writes to the fixture's log, so it must not
  // outlive the fixture.
  std::function<bool(const rt::TouchEvent&)> recorder(const std::string& who, bool handled = true) {
    return [this, who, handled](const rt::TouchEvent& e) {
      log.push_back(who + ":" + rt::touchPhaseName(e.phase) + (e.withinTarget ? "" : ":outside"));
      return handled;
    };
  }
};

// All four rectangles cover the same area and later ones lie on top, so the hidden one and the one
// without a listener are passed over before "above" is reached. Each phase travels down the whole
// stack before the next begins, which is why both "began" entries precede both "ended" ones.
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
  EXPECT_EQ(log, (std::vector<std::string>{"above:began", "below:began", "above:ended", "below:ended"}));
}

TEST_F(Touch, GroupListenerHearsTouchesOnItsChildren) {
  auto group = display().newGroup();
  group->onTouch = recorder("group");
  display().newCircle(group.get(), 10, 10, 5);
  // The circle has no listener of its own, so the group hears the tap that lands on it. The second
  // tap meets no child and adds nothing: a group is hit only through what it contains.
  app().input().tap(15, 15);
  app().input().tap(200, 200);
  EXPECT_EQ(log, (std::vector<std::string>{"group:began", "group:ended"}));
}

TEST_F(Touch, FocusedObjectGetsTheReleaseOutsideAndTheCancel) {
  auto button = display().newRect(nullptr, 0, 0, 100, 50);
  // The handler takes a plain pointer because it is stored in the button itself; holding the
  // shared pointer there would keep the button alive through its own handler.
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
  // This point lies inside the other rectangle, which spans y 300 to 350, and yet only the focused
  // button hears it, marked as outside. Without the focus set at "began", the position would
  // decide.
  input.touch(rt::TouchPhase::Moved, 10, 320);
  input.touch(rt::TouchPhase::Ended, 10, 320);
  EXPECT_EQ(log, (std::vector<std::string>{"began", "moved:outside", "ended:outside"}));

  log.clear();
  input.touch(rt::TouchPhase::Began, 10, 10);
  app().native().showAlert("Wait", "", {"OK"}, nullptr);  // a system dialog takes the screen
  // The dialog has already ended the touch with "cancelled" and cleared the focus, so this late
  // release must reach nobody, although it is over the button.
  input.touch(rt::TouchPhase::Ended, 10, 10);
  EXPECT_EQ(log, (std::vector<std::string>{"began", "cancelled"}));
  EXPECT_EQ(input.focus(), nullptr);
}

// Alpha 0 takes an object out of hit testing even though it is visible and has a listener;
// hitTestable puts it back. The two entries at the end are the began and ended of the second tap
// alone.
TEST_F(Touch, TransparentObjectsAreNotHitUnlessAskedTo) {
  auto blocker = display().newRect(nullptr, 0, 0, 540, 960);
  blocker->alpha = 0;
  blocker->onTouch = recorder("blocker");
  app().input().tap(5, 5);
  EXPECT_TRUE(log.empty());
  blocker->hitTestable = true;
  app().input().tap(5, 5);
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
  // Weak pointers watch the two objects without owning them. Once the test drops its own handles,
  // the group is what keeps them alive, so removing the group in the handler really frees them in
  // the middle of the dispatch.
  std::weak_ptr<rt::Node> buttonAlive = button, panelAlive = panel;
  button.reset();
  panel.reset();
  auto cover = display().newRect(nullptr, 0, 0, 540, 960);
  // The group's handle is captured by reference so that the reset in the handler gives up the
  // test's own ownership. The check for null makes a later call harmless, since the group is
  // removed only once.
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

// SDL's events as the platform sends them, for the mouse and the fingers.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0, Uint8 button = SDL_BUTTON_LEFT) {
  SDL_Event e{};
  e.type = type;
  e.button.which = which;
  e.button.button = button;
  e.button.x = x;
  e.button.y = y;
  return e;
}
SDL_Event mouseDown(int x, int y, Uint32 which = 0) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y, which); }
SDL_Event mouseUp(int x, int y, Uint32 which = 0) { return mouseButton(SDL_MOUSEBUTTONUP, x, y, which); }
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.which = which;
  e.motion.x = x;
  e.motion.y = y;
  return e;
}
// A finger's position is a fraction from 0 to 1 and not a pixel. It takes both the device and the
// finger number to identify it, because two devices may use the same number.
SDL_Event finger(Uint32 type, SDL_TouchID device, SDL_FingerID id, float x, float y) {
  SDL_Event e{};
  e.type = type;
  e.tfinger.touchId = device;
  e.tfinger.fingerId = id;
  e.tfinger.x = x;
  e.tfinger.y = y;
  return e;
}
SDL_Event fingerDown(SDL_TouchID device, SDL_FingerID id, float x, float y) {
  return finger(SDL_FINGERDOWN, device, id, x, y);
}
SDL_Event fingerMove(SDL_TouchID device, SDL_FingerID id, float x, float y) {
  return finger(SDL_FINGERMOTION, device, id, x, y);
}
SDL_Event fingerUp(SDL_TouchID device, SDL_FingerID id, float x, float y) {
  return finger(SDL_FINGERUP, device, id, x, y);
}

// No touch gives an empty string, so an ignored event can be compared like any other. The %g
// format drops trailing zeros and hides tiny float errors: 0.1 of 540 prints as 54.
std::string described(const std::optional<rt::PointerTouch>& t) {
  if (!t) return "";
  char text[64];
  std::snprintf(text, sizeof text, "%s %g,%g", rt::touchPhaseName(t->phase), t->at.x, t->at.y);
  return text;
}

struct PointerCase {
  const char* name;
  std::vector<SDL_Event> events;
  std::vector<std::string> touches;  // what the game hears, in order
};

// Fractions are multiplied by this size: a finger at 0.75, 0.5 is at 405, 480.
constexpr rt::Vec2 kContent{540, 960};
constexpr SDL_TouchID kScreen = 5, kPad = 6;

// Whichever pointer goes down first owns the touch until it lifts, and the others are dropped
// meanwhile, not queued: a second finger counts only when pressed anew. The events SDL makes of a
// touch or a mouse press are ignored even after the original has ended. A finger exactly on the
// edge is moved one unit off the content, so 0 becomes -1 and 1 becomes 541 across or 961 down.
TEST(PointerTouches, TheMouseAndTheFirstFingerAreTheOneTouchAndEachPressArrivesOnce) {
  const std::vector<PointerCase> cases = {
      {"a finger lands at its fraction of the content",
       {fingerDown(kScreen, 1, 0.5f, 0.25f), fingerMove(kScreen, 1, 0.75f, 0.5f), fingerUp(kScreen, 1, 0.75f, 0.5f)},
       {"began 270,240", "moved 405,480", "ended 405,480"}},
      {"only the first finger counts, until it lifts",
       {fingerDown(kScreen, 1, 0.1f, 0.1f), fingerDown(kScreen, 2, 0.9f, 0.9f), fingerMove(kScreen, 2, 0.8f, 0.8f),
        fingerUp(kScreen, 2, 0.8f, 0.8f), fingerUp(kScreen, 1, 0.1f, 0.1f), fingerDown(kScreen, 2, 0.5f, 0.5f)},
       {"began 54,96", "ended 54,96", "began 270,480"}},
      {"the same finger number on another device is another finger",
       {fingerDown(kScreen, 0, 0.5f, 0.5f), fingerDown(kPad, 0, 0.2f, 0.2f), fingerUp(kPad, 0, 0.2f, 0.2f),
        fingerUp(kScreen, 0, 0.5f, 0.5f)},
       {"began 270,480", "ended 270,480"}},
      {"the mouse press SDL makes of a touch is not a second touch",
       {fingerDown(kScreen, 1, 0.5f, 0.5f), mouseMove(270, 480, SDL_TOUCH_MOUSEID),
        mouseDown(270, 480, SDL_TOUCH_MOUSEID), mouseUp(270, 480, SDL_TOUCH_MOUSEID), fingerUp(kScreen, 1, 0.5f, 0.5f),
        mouseDown(270, 480, SDL_TOUCH_MOUSEID), mouseUp(270, 480, SDL_TOUCH_MOUSEID)},
       {"began 270,480", "ended 270,480"}},
      {"the touch SDL makes of a mouse press is not a second touch",
       {mouseDown(100, 200), fingerDown(SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f), mouseMove(110, 210),
        fingerMove(SDL_MOUSE_TOUCHID, 0, 0.6f, 0.6f), mouseUp(110, 210), fingerUp(SDL_MOUSE_TOUCHID, 0, 0.6f, 0.6f),
        fingerDown(SDL_MOUSE_TOUCHID, 0, 0.5f, 0.5f)},
       {"began 100,200", "moved 110,210", "ended 110,210"}},
      {"the mouse is ignored while a finger is down, and a finger while the button is held",
       {fingerDown(kScreen, 1, 0.5f, 0.5f), mouseDown(10, 10), mouseMove(20, 20), mouseUp(20, 20),
        fingerUp(kScreen, 1, 0.5f, 0.5f), mouseDown(10, 10), fingerDown(kScreen, 1, 0.5f, 0.5f),
        fingerUp(kScreen, 1, 0.5f, 0.5f), mouseUp(30, 30)},
       {"began 270,480", "ended 270,480", "began 10,10", "ended 30,30"}},
      {"a finger beyond the content's edge (SDL puts it on the edge) is off the content",
       {fingerDown(kScreen, 1, 0.0f, 0.5f), fingerMove(kScreen, 1, 0.5f, 1.0f), fingerUp(kScreen, 1, 1.0f, 0.0f)},
       {"began -1,480", "moved 270,961", "ended 541,-1"}},
      {"the mouse is a touch only while the left button is held",
       {mouseMove(5, 5), mouseButton(SDL_MOUSEBUTTONDOWN, 5, 5, 0, SDL_BUTTON_RIGHT),
        mouseButton(SDL_MOUSEBUTTONUP, 5, 5, 0, SDL_BUTTON_RIGHT), mouseUp(5, 5)},
       {}},
  };
  for (const auto& c : cases) {
    // A fresh object for each case, so that a pointer left down by one case cannot block the next;
    // several cases end without a release.
    rt::PointerTouches pointer;
    std::vector<std::string> heard;
    for (const SDL_Event& e : c.events) {
      // Ignored events give no touch and leave no entry, so a second touch that slipped through
      // would make the list longer than expected.
      if (const auto touch = pointer.take(e, kContent)) heard.push_back(described(touch));
    }
    EXPECT_EQ(heard, c.touches) << c.name;
  }
}

TEST(PointerTouches, AFingerWhoseReleaseWasLostDoesNotHoldTheTouchForever) {
  rt::PointerTouches pointer;
  ASSERT_TRUE(pointer.take(fingerDown(kScreen, 1, 0.5f, 0.5f), kContent));
  // Forgetting gives up the finger without reporting a touch. Its late release is then ignored,
  // and a different finger can begin at once, which would be refused if the first still held the
  // touch.
  pointer.forget();  // the window lost the focus with the finger down
  EXPECT_FALSE(pointer.take(fingerUp(kScreen, 1, 0.5f, 0.5f), kContent));
  EXPECT_EQ(described(pointer.take(fingerDown(kScreen, 2, 0.25f, 0.25f), kContent)), "began 135,240");
}

// A window of another shape than the content: SDL's renderer draws the content in the middle
// with bars beside it, and its event watch maps fingers and the mouse as it maps drawing.
class LetterboxedWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS), 0) << SDL_GetError();
    window_ = SDL_CreateWindow("letterbox", 0, 0, 1000, 960, SDL_WINDOW_HIDDEN);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    ASSERT_NE(renderer_, nullptr) << SDL_GetError();
    ASSERT_EQ(SDL_RenderSetLogicalSize(renderer_, 540, 960), 0);  // bars of 230 px each side
    // Creating the window and the renderer may queue events of their own; they are dropped so that
    // heard() meets only what the test pushes.
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }
  // A failed ASSERT in SetUp leaves the later pointers null, hence the checks. The renderer goes
  // before the window it draws to.
  void TearDown() override {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
  }
  // What the game hears of this event once it has been through SDL's queue.
  std::string heard(SDL_Event e) {
    e.tfinger.windowID = e.button.windowID = SDL_GetWindowID(window_);
    // Pushing runs SDL's event watches, and the renderer's watch rewrites the position before the
    // event is queued. Handing the event straight to take() would skip that mapping, which is what
    // this fixture is about.
    SDL_PushEvent(&e);
    std::string out;
    SDL_Event taken;
    while (SDL_PollEvent(&taken)) {
      // The touches are joined into one string, so a single event that gave two touches would fail
      // the comparison.
      if (const auto touch = pointer_.take(taken, kContent)) out += described(touch);
    }
    return out;
  }
  SDL_Window* window_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  rt::PointerTouches pointer_;
};

TEST_F(LetterboxedWindow, AFingerIsScaledIntoTheContentAsTheMouseIsAndTheBarsAreOffIt) {
  // Window pixel (230 + 54, 240) is content point (54, 240), by the finger and by the mouse.
  EXPECT_EQ(heard(fingerDown(kScreen, 1, 284.0f / 1000, 240.0f / 960)), "began 54,240");
  // Window pixel 500 less the bar of 230 is 270. The finger arrives there as a fraction of the
  // whole window, bars included: 500 of 1000.
  EXPECT_EQ(heard(fingerUp(kScreen, 1, 500.0f / 1000, 480.0f / 960)), "ended 270,480");
  EXPECT_EQ(heard(mouseDown(284, 240)), "began 54,240");
  EXPECT_EQ(heard(mouseUp(500, 480)), "ended 270,480");
  // On the left bar: off the content, as a click there is.
  EXPECT_EQ(heard(fingerDown(kScreen, 1, 100.0f / 1000, 480.0f / 960)), "began -1,480");
  EXPECT_EQ(heard(fingerUp(kScreen, 1, 100.0f / 1000, 480.0f / 960)), "ended -1,480");
  // The mouse keeps its distance from the content, 100 - 230 = -130, whereas the finger above was
  // first put on the edge and then moved to -1. Both are negative and therefore off the content.
  EXPECT_EQ(heard(mouseDown(100, 480)), "began -130,480");
}

}  // namespace
