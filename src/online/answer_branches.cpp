#include "online/answer_branches.h"

#include "frame/diagnostics.h"
#include "frame/variables.h"
#include "online/access_db.h"
#include "online/account_sync.h"
#include "online/db_commands.h"
#include "online/location.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

void logOnly(int position, const DBAnswer& answer) {
  zprint('D', dbCommandAt(position).name, " answered, success=", answer.success);
}

void sendIPandCountryAnswer(const DBAnswer& answer) {
  if (answer.resultNotEmpty() && V.noDBrecordYet.empty() && V.noPromptToRestore == 0) {
    sendCommandAfter(1, "updateMainGameVariables");
  }
}

void updateMainGameVariablesAnswer(const DBAnswer& answer) {
  if (answer.resultNotEmpty() && G.registration.number() == 1) sendCommandAfter(1000, "getTopPlayerFromCronRank");
}

void reportPurchaseAnswer(const DBAnswer& answer) {
  if (answer.resultNotEmpty()) sendCommandAfter(1, "sumTotalPurchase");
}

void reportProgressAnswer(const DBAnswer& answer) {
  if (answer.resultPresent() && answer.success) sendCommandAfter(1, "updateMainGameVariables");
}

}  // namespace

void runAnswerBranch(int position, const DBAnswer& answer) {
  switch (position) {
    case dbPosition("sendIPandCountry"): sendIPandCountryAnswer(answer); break;
    case dbPosition("updateMainGameVariables"): updateMainGameVariablesAnswer(answer); break;
    case dbPosition("reportPurchase"): reportPurchaseAnswer(answer); break;
    case dbPosition("reportProgress"): reportProgressAnswer(answer); break;
    case dbPosition("getDB_id"): getDB_idAnswer(answer); break;
    case dbPosition("createRecord"): createRecordAnswer(answer); break;
    case dbPosition("restoreDeviceRecord"): restoreDeviceRecordAnswer(answer); break;
    case dbPosition("createFirstFields"): createFirstFieldsAnswer(answer); break;
    case dbPosition("findIDfromIOSplayerID"): findIDfromIOSplayerIDAnswer(answer); break;
    case dbPosition("restoreProgress"): restoreProgressAnswer(answer); break;
    case dbPosition("sumTotalPurchase"): sumTotalPurchaseAnswer(answer); break;
    case dbPosition("getBestFinishedAccuracy"): getBestFinishedAccuracyAnswer(answer); break;
    case dbPosition("setBestFinishedAccuracy"): setBestFinishedAccuracyAnswer(answer); break;
    case dbPosition("getLocation"): getLocationAnswer(answer); break;
    case dbPosition("sendLocation"): sendLocationAnswer(answer); break;
    // Not built yet: the ranking (positions 12–15, 29, 30). Their answers are logged like those
    // that need nothing more (reportSession among them).
    default: logOnly(position, answer);
  }
}

}  // namespace tessaly
