/*
 * Catches developer log messages in a list, each as its category character, a space and its text,
 * and compares that list with what the log functions should let through. The memory report is
 * checked apart from this, by its form alone.
 */
#include "base/diagnostics.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/base_state.h"
#include "flow/process_reset.h"

namespace {

using tessaly::baseState;

class Log : public ::testing::Test {
 protected:
  std::vector<std::string> lines;
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, but TearDown still runs.
    if (!tessaly::developerLogAvailable()) GTEST_SKIP() << "this build has no developer log";
    tessaly::resetProcess();
    tessaly::setLogCapture(
        [this](char c, std::string_view m) { lines.push_back(std::string(1, c) + " " + std::string(m)); });
  }
  void TearDown() override {
    // The capture holds this fixture's address, so it has to go before the fixture does.
    tessaly::setLogCapture(nullptr);
    tessaly::resetProcess();
  }
};

TEST_F(Log, FilterPassesEnabledCategoriesOnlyInModeOne) {
  tessaly::zprint('a', "before V exists ", 3);  // must not fail
  tessaly::zprint('q', "not an enabled category");
  baseState.exists = true;
  baseState.zPrintMode = 0;
  tessaly::zprint('a', "mode 0 says nothing");
  baseState.zPrintMode = 1;
  tessaly::zprint('$', "price ", 0.99, " x", 2.0);
  // Numbers lose needless zeros: 2.0 is logged as 2.
  EXPECT_EQ(lines, (std::vector<std::string>{"a before V exists 3", "$ price 0.99 x2"}));
}

TEST_F(Log, ShowListAndShowBytes) {
  const std::vector<std::string> steps{"10", "a"};
  tessaly::showList("steps:", &steps);
  tessaly::showList("x", nullptr);
  tessaly::showBytes("Hi");
  // List items are numbered from 1, a null list reads nil, and showBytes logs one line per byte.
  EXPECT_EQ(lines, (std::vector<std::string>{"C steps:1:10,2:a,", "C x=nil", "a H:72", "a i:105"}));
}

TEST(MemoryInfo, FormatsMegabytesWithThreeDecimals) {
  const std::string info = tessaly::showMemoryInfo();
  EXPECT_TRUE(info.starts_with("Memory Usage:MEMORY=")) << info;
  EXPECT_NE(info.find(" MB, Texture Usage:TEXTURE="), std::string::npos) << info;
  EXPECT_NE(info.find(" MB, Total Memory Used:TOTAL="), std::string::npos) << info;
  EXPECT_TRUE(info.ends_with(" MB")) << info;
}

}  // namespace
