// The desktop game in a real window takes a finger's tap: the welcome alert closes on a touch at
// its OK button, sent through SDL's event queue with the window wider than the content, so the
// touch goes through the window's scale and bars as a touchscreen's does. Runs under
// tests/process/windowed_touch.sh (a virtual X display).
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "flow/process_reset.h"
#include "flow/startup.h"
#include "runtime/driver/driver.h"
#include "runtime/http/fake_http.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "runtime/services/notifications.h"
#include "support/headless.h"

namespace {

// The window the runtime opened: SDL announced it as shown when it was created.
SDL_Window* shownWindow() {
  SDL_PumpEvents();
  SDL_Event events[16];
  const int n = SDL_PeepEvents(events, 16, SDL_PEEKEVENT, SDL_WINDOWEVENT, SDL_WINDOWEVENT);
  return n > 0 ? SDL_GetWindowFromID(events[0].window.windowID) : nullptr;
}

// Resizes the window as a player would and waits (up to 5 s) until the X server has done it
// and the renderer has taken the new size.
bool widen(SDL_Window* window, int width, int height, int contentLeft) {
  SDL_SetWindowSize(window, width, height);
  for (int i = 0; i < 500; ++i) {
    SDL_PumpEvents();
    int x = 0, y = 0;
    SDL_RenderLogicalToWindow(SDL_GetRenderer(window), 0, 0, &x, &y);
    if (x == contentLeft) return true;
    SDL_Delay(10);
  }
  return false;
}

TEST(WindowedTouch, TheWelcomeAlertClosesOnAFingersTapAtItsButton) {
  if (!std::getenv("TESSALY_WINDOWED_TOUCH")) GTEST_SKIP() << "runs under tests/process/windowed_touch.sh";
  tessaly::testing::TempFolder documents, config;
  tessaly::resetProcess();
  rt::RuntimeOptions o;
  o.resources = TESSALY_TEST_RESOURCES;
  o.documents = documents.path();
  o.config = config.path();
  auto runtime = std::make_unique<rt::Runtime>(o);
  runtime->setHttp(std::make_unique<rt::FakeHttp>(runtime->loop()));
  runtime->setNotifications(std::make_unique<rt::FakeNotifications>(runtime->loop()));
  SDL_Window* window = shownWindow();
  ASSERT_NE(window, nullptr);
  int w = 0, h = 0;
  SDL_GetWindowSize(window, &w, &h);
  ASSERT_EQ(w, 540);
  ASSERT_EQ(h, 960);
  // Twice as wide as the content: bars of 270 px each side.
  ASSERT_TRUE(widen(window, 1080, 960, 270));

  tessaly::entry();
  runtime->loop().advance(3000);
  runtime->render();
  rt::Driver driver(*runtime);
  ASSERT_EQ(runtime->native().topAlertTitle(), "Welcome to Tessaly!");
  const rt::Node* ok = driver.find("OK");
  ASSERT_NE(ok, nullptr);
  const rt::Bounds b = ok->contentBounds();
  ASSERT_EQ(driver.touchXY((b.xMin + b.xMax) / 2, (b.yMin + b.yMax) / 2), "");
  runtime->loop().advance(100);
  EXPECT_FALSE(runtime->native().alertShowing());

  runtime.reset();
  tessaly::resetProcess();
}

}  // namespace
