#include "support/game_fixture.h"

#include "frame/initialize_variables.h"
#include "state/saved_files.h"

namespace tessaly::testing {

void resetGameRecords() {
  V = Variables{};
  processFlags = ProcessFlags{};
  resetSavedState();
}

void GameTest::SetUp() {
  HeadlessTest::SetUp();
  resetGameRecords();
  initializeVariablesOnce();
}

void GameTest::TearDown() {
  HeadlessTest::TearDown();
  resetGameRecords();
}

}  // namespace tessaly::testing
