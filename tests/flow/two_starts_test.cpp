// The one reset: a second start of the game in the same process, after resetProcess(), must
// find nothing of the first, so it writes the same files and shows the same screen as a new
// process would.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "flow/process_reset.h"
#include "flow/startup.h"
#include "runtime/core/files.h"
#include "runtime/driver/driver.h"
#include "runtime/http/fake_http.h"
#include "runtime/runtime.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

struct StartSeen {
  std::map<std::string, std::string> files;
  std::string screen;  // the display tree, as the driver dumps it
};

// A start of the game as a new process makes it: fresh folder, fixed device and seed, run
// through the splash, the welcome alert and the hand-over.
StartSeen startOnce() {
  TempFolder documents;
  rt::RuntimeOptions options;
  options.headless = true;
  options.resources = TESSALY_TEST_RESOURCES;
  options.documents = documents.path();
  options.seed = 11;
  options.deviceID = "two-starts-device";
  rt::Runtime runtime(options);
  runtime.setHttp(std::make_unique<rt::FakeHttp>(runtime.loop()));
  rt::Driver driver(runtime);
  entry();
  driver.advance(100);
  EXPECT_EQ(driver.answer("OK"), "");  // the welcome
  driver.advance(5000);
  StartSeen seen;
  for (const char* file : {"game.json", "progress.json", "counters.json"}) {
    seen.files[file] = rt::readWholeFile(documents.path() / file).value_or("(missing)");
  }
  seen.screen = driver.dumpJson().dump(1);
  return seen;
}

TEST(TwoStarts, ASecondStartInTheSameProcessSeesWhatANewProcessSees) {
  resetProcess();
  const StartSeen first = startOnce();
  resetProcess();
  const StartSeen second = startOnce();
  EXPECT_EQ(first.files, second.files);
  EXPECT_EQ(first.screen, second.screen);
  resetProcess();
}

}  // namespace
}  // namespace tessaly::testing
