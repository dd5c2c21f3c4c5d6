/*
 * Moves a player's game between devices by a code and handles both ends. One device shows the code
 * the server made; the other redeems it, takes over the record's id and runs the ordinary restore.
 * The device that lost the game drops every tie to the record, tells the player and starts afresh
 * on a new one. The steps meet in the saved ids in G and in the run's flags, which account
 * synchronisation reads too.
 */
#include "flow/device_transfer.h"

#include <string>

#include "base/alerts.h"
#include "base/clear_groups.h"
#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "base/screen_registry.h"
#include "flow/account_sync.h"
#include "flow/flow_state.h"
#include "online/access_db.h"
#include "online/answer_branches.h"
#include "online/answer_values.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "screens/continue_at_start_up.h"
#include "screens/move_game_screen.h"
#include "screens/transfer_code_screen.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/reset_game.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

std::string refusalText(const std::string& error) {
  if (error == "transfer code expired") return "That code has expired. Make a new one on your other device.";
  if (error == "too many transfer attempts") return "Too many codes were tried. Please wait an hour and try again.";
  if (error == "wrong transfer code") return "That code is not right. Please check it and try again.";
  // Also the text for an empty or unknown error, since the texts above must match exactly.
  return "The code could not be checked. Please check your connection and try again.";
}

void showQuestionWhenStarted() {
  // Looks again each second, so that the question does not appear during start-up.
  if (!processFlags.finallyFinishedInit) {
    rt::app().loop().after(1000, showQuestionWhenStarted);
    return;
  }
  showAlert("Your Game Is on Another Device",
            "To bring it here, open the settings on that device, choose \"Move my game to another device\" and "
            "enter the code it shows. Or start a new game on this device.",
            {"I have a transfer code", "Start Over"}, [](const rt::AlertAnswer& choice) {
              // "Start Over" needs no step here: the question follows the creation of this
              // device's own record, and play goes on with that.
              if (choice.index == 1) openScreen("transferCodeScreen");
            });
}

}  // namespace

void createTransferCodeAnswer(const DBAnswer& answer) {
  const auto code = answerText(getDBfieldResponse("transferCode", answer.result));
  if (!answer.success || !code) {
    return showTransferCodeProblem(answer.error == "moved to another device"
                                       ? "This game has already moved to another device."
                                       : "No code could be made. Please check your connection and try again.");
  }
  showTransferCode(*code);
}

void redeemTransferCodeAnswer(const DBAnswer& answer) {
  const auto id = getDBfieldResponse("id", answer.result);
  if (!answer.success || !id) return transferCodeRefused(refusalText(answer.error));
  // The record is this device's now: it is restored over the game here, as a restore is.
  closeTransferCodeScreen();
  flowState.gameElsewhereOnServer = false;
  // Must be cleared before the restore, which would otherwise copy the offered id over the one
  // just redeemed.
  G.offeredDB_id.clear();
  G.DB_id.setJson(*id);
  saveGame();
  restoreGameFromServer();
}

void gameMovedAway() {
  // Further reports of the move are ignored, so a game begun since is not reset again.
  if (flowState.toldGameMovedAway) return;
  flowState.toldGameMovedAway = true;
  // Nothing of this device may reach the moved record again, and the game here is no longer the
  // player's: like a new device, it starts a new game on a record of its own.
  G.DB_id = "0";
  G.offeredDB_id.clear();
  // Left at 1, it would make the next record found count as this device's own unfilled row, and it
  // would be filled without asking.
  G.createdServerRecord = 0;
  // Saved before the alert, so closing the game while it is open does not bring the moved record's
  // id back.
  saveGame();
  // The record this run may have created is the one that moved: the next is created anew.
  processFlags.newRecordCreated = false;
  onlineState.noDBrecordYet.clear();
  flowState.lookupsAfterCreating = 0;
  showAlert("Your Game Has Moved", "Your game now lives on your other device. This device starts a new game.", {"OK"},
            [](const rt::AlertAnswer&) {
              resetGame();
              P.clear();
              // The counters are taken from the list, so it has to be emptied first.
              C.recount(P);
              recordsState.countedVerses = C.total();
              saveProgress();
              clearMostGroups();
              continueAtStartUp();
              // Comes last, so that the new record is filled from the fresh game and not from the
              // one that moved.
              findRecordAtStart();
            });
}

void askAboutGameElsewhere() {
  // Cleared at once, so that a later answer does not ask the question a second time.
  flowState.gameElsewhereOnServer = false;
  onlineState.noPromptToRestore = 1;
  showQuestionWhenStarted();
}

void setDeviceTransferAnswerBranches() {
  setAnswerBranch("createTransferCode", createTransferCodeAnswer);
  setAnswerBranch("redeemTransferCode", redeemTransferCodeAnswer);
  setMovedAwayHandler(gameMovedAway);
}

}  // namespace tessaly
