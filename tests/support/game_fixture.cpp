/*
 * Empties the shared game records before the variables are initialised, and again once the
 * headless runtime has been torn down.
 */
#include "support/game_fixture.h"

#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "state/saved_files.h"

namespace tessaly::testing {

void resetGameRecords() { resetProcess(); }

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
