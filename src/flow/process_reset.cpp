/*
 * Clears the process-wide state at two depths. resetProcess also installs the screens and answer
 * branches again, while resetForRestart relies on those already in place.
 */
#include "flow/process_reset.h"

#include "base/process_flags.h"
#include "base/settings.h"
#include "flow/account_sync.h"
#include "flow/device_transfer.h"
#include "flow/ranking_branches.h"
#include "flow/start_game_entry.h"
#include "flow/variables.h"
#include "screens/screen_table.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/saved_files.h"

namespace tessaly {

void resetProcess() {
  V.reset();
  processFlags = ProcessFlags{};
  resetSavedState();
  settings() = Settings{};
  installScreenTable();
  installStartGameEntry();
  setAccountSyncAnswerBranches();
  setDeviceTransferAnswerBranches();
  installRankingAnswerBranches();
}

// Keeping the process flags stops a restart from showing the ad or loading the shared code a
// second time.
void resetForRestart() {
  V.reset();
  G = GamerRecord{};
  P.clear();
}

}  // namespace tessaly
