// What the page's checks read of a running game: the display tree as the driver dumps it, so
// a check in the browser finds what is on screen by its text or name, as the desktop's
// headless checks do, and touches it where it is. It holds only what the screen shows.
#include <emscripten.h>

#include <string>

#include "runtime/driver/driver.h"
#include "runtime/runtime.h"

extern "C" EMSCRIPTEN_KEEPALIVE const char* tessaly_display_dump() {
  static std::string text;
  text = rt::hasApp() ? rt::Driver(rt::app()).dumpText() : std::string();
  return text.c_str();
}
