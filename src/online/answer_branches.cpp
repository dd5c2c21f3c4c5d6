#include "online/answer_branches.h"

#include "frame/diagnostics.h"
#include "frame/variables.h"
#include "online/access_db.h"
#include "online/db_commands.h"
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
    // Not built yet: account synchronisation (getDB_id, createRecord, restoreDeviceRecord,
    // createFirstFields, findIDfromIOSplayerID, sumTotalPurchase, get/setBestFinishedAccuracy,
    // reportSession, restoreProgress), the ranking (positions 12–15, 29, 30) and the location
    // (getLocation, sendLocation). Their answers are logged like those that need nothing more.
    default: logOnly(position, answer);
  }
}

}  // namespace tessaly
