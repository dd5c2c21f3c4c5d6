#pragma once
// A headless runtime with the game's records fresh for this start: V filled by
// initializeVariablesOnce, G, P and C empty, process flags as for a new process.
#include "support/headless.h"

namespace tessaly::testing {

void resetGameRecords();

class GameTest : public HeadlessTest {
 protected:
  using HeadlessTest::HeadlessTest;
  void SetUp() override;
  void TearDown() override;
};

}  // namespace tessaly::testing
