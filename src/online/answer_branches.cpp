/*
 * Decides what follows a handled answer. runAnswerBranch first tells the moved-away handler if the
 * error matches, then prefers a branch registered through setAnswerBranch, and otherwise uses the
 * built-in switch. Several built-in branches chain commands: reportProgress leads to
 * updateMainGameVariables, which for a registered player leads to getTopPlayerFromCronRank.
 */
#include "online/answer_branches.h"

#include <array>

#include "base/diagnostics.h"
#include "online/access_db.h"
#include "online/db_commands.h"
#include "online/location.h"
#include "online/online_state.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

void logOnly(int position, const DBAnswer& answer) {
  zprint('D', dbCommandAt(position).name, " answered, success=", answer.success);
}

// The update follows only if neither onlineState condition holds it back; otherwise the chain ends
// here.
void sendIPandCountryAnswer(const DBAnswer& answer) {
  if (answer.resultNotEmpty() && onlineState.noDBrecordYet.empty() && onlineState.noPromptToRestore == 0) {
    sendCommandAfter(1, "updateMainGameVariables");
  }
}

void updateMainGameVariablesAnswer(const DBAnswer& answer) {
  if (answer.resultNotEmpty() && G.registration.number() == 1) sendCommandAfter(1000, "getTopPlayerFromCronRank");
}

void reportPurchaseAnswer(const DBAnswer& answer) {
  if (answer.resultNotEmpty()) sendCommandAfter(1, "sumTotalPurchase");
}

// Asks for success and a result that is not null, so an empty list is enough here, unlike in the
// branches above.
void reportProgressAnswer(const DBAnswer& answer) {
  if (answer.resultPresent() && answer.success) sendCommandAfter(1, "updateMainGameVariables");
}

// One entry more than there are commands, so positions 1 to 32 index directly and entry 0 stays
// unused. A null entry means no branch was set.
std::array<AnswerBranch, kDBCommands.size() + 1> setBranches{};  // by position, counted from 1
void (*movedAwayHandler)() = nullptr;

}  // namespace

// A second call for the same command replaces the first, and a null branch brings back the
// built-in handling. An unknown name is logged and changes nothing.
void setAnswerBranch(std::string_view command, AnswerBranch branch) {
  for (int position = 1; position <= static_cast<int>(kDBCommands.size()); ++position) {
    if (dbCommandAt(position).name == command) {
      setBranches[static_cast<std::size_t>(position)] = branch;
      return;
    }
  }
  zprint('D', "setAnswerBranch: no command called ", std::string(command));
}

void setMovedAwayHandler(void (*handler)()) { movedAwayHandler = handler; }

void runAnswerBranch(int position, const DBAnswer& answer) {
  // The handler does not stop the answer: the command's own branch still runs after it.
  if (answer.error == kMovedAwayError && movedAwayHandler) movedAwayHandler();
  if (position >= 1 && position <= static_cast<int>(kDBCommands.size())) {
    if (AnswerBranch branch = setBranches[static_cast<std::size_t>(position)]) return branch(answer);
  }
  switch (position) {
    case dbPosition("sendIPandCountry"): sendIPandCountryAnswer(answer); break;
    case dbPosition("updateMainGameVariables"): updateMainGameVariablesAnswer(answer); break;
    case dbPosition("reportPurchase"): reportPurchaseAnswer(answer); break;
    case dbPosition("reportProgress"): reportProgressAnswer(answer); break;
    case dbPosition("getLocation"): getLocationAnswer(answer); break;
    case dbPosition("sendLocation"): sendLocationAnswer(answer); break;
    // Account synchronisation and the ranking set their own branches; the rest need nothing
    // more (reportSession among them).
    default: logOnly(position, answer);
  }
}

}  // namespace tessaly
