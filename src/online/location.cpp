#include "online/location.h"

#include "online/access_db.h"
#include "online/answer_values.h"
#include "online/online_state.h"
#include "state/gamer_record.h"

namespace tessaly {

void getIPandCountry() { sendCommandAfter(1, "getLocation"); }

void getLocationAnswer(const DBAnswer& answer) {
  if (!answer.resultPresent() || !answer.success || !answer.result.is_object()) return;
  // Not saved here: the values reach game.json with the next save.
  for (auto [key, mine] : {std::pair{"country", &G.ipCountry},
                           {"ip", &G.ipAddress},
                           {"cityAndState", &G.cityAndState},
                           {"longitude", &G.longitude},
                           {"latitude", &G.latitude}}) {
    const auto found = answer.result.find(key);
    if (found == answer.result.end()) continue;
    if (const auto text = answerText(*found)) *mine = *text;
  }
  if (!G.DB_id.absent() && G.DB_id.text() != "0") sendCommandAfter(1, "sendLocation");
}

void sendLocationAnswer(const DBAnswer& answer) {
  // A run that is creating its record, or has asked whether to restore one, sends the update itself.
  if (answer.resultPresent() && answer.success && onlineState.noDBrecordYet.empty() &&
      onlineState.noPromptToRestore == 0) {
    sendCommandAfter(1, "updateMainGameVariables");
  }
}

}  // namespace tessaly
