#include "flow/process_reset.h"

#include "base/settings.h"
#include "base/variables.h"
#include "flow/account_sync.h"
#include "flow/device_transfer.h"
#include "flow/ranking_branches.h"
#include "flow/start_game_entry.h"
#include "screens/screen_table.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/saved_files.h"

namespace tessaly {

void resetProcess() {
  V = Variables{};
  processFlags = ProcessFlags{};
  resetSavedState();
  settings() = Settings{};
  installScreenTable();
  installStartGameEntry();
  setAccountSyncAnswerBranches();
  setDeviceTransferAnswerBranches();
  installRankingAnswerBranches();
}

void resetForRestart() {
  V = Variables{};
  G = GamerRecord{};
  P.clear();
}

}  // namespace tessaly
