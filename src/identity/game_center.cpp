/*
 * Signs in to Game Center, stores the player's id and name in the gamer record and lets the caller
 * carry on. The answer and a timer both end in the same settle function, whose shared flag lets
 * only the first continue.
 */
#include "identity/game_center.h"

#include <memory>

#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/process_flags.h"
#include "identity/identity_state.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "runtime/services/game_center.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

void initIOSgameCenter(const std::string& origin, std::function<void()> next) {
  zprint('a', "initIOSgameCenter:", origin);
  const bool device = !(G.environment == "simulator") && !(G.platform == "android");
  if (!device || processFlags.gameCenterLoggedInAlready) {
    if (next) go2(Step{1, "after Game Center", next});
    return;
  }
  // Set before the request goes out, so a second call made while the first still waits skips the
  // sign-in and just continues.
  processFlags.gameCenterLoggedInAlready = true;
  identityState.gameCenterSignedIn = false;

  // `next` runs once: after the answer or at the 10000 ms limit, whichever comes first.
  auto settled = std::make_shared<bool>(false);
  auto settle = [settled, next] {
    if (*settled) return;
    *settled = true;
    if (next) go2(Step{1, "after Game Center", next});
  };
  auto& loop = rt::app().loop();
  const rt::TimerId limit = loop.after(10000, settle);
  rt::app().gameCenter().signIn([settle, limit](const rt::GameCenterAnswer& answer) {
    identityState.gameCenterSignedIn = true;
    const bool known = answer.signedIn && !answer.playerID.empty() && !answer.playerName.empty();
    // An answer that comes after the limit still updates and saves the record; only the settle
    // call below then has no effect.
    G.iOSplayerID = known ? answer.playerID : "none";
    G.iOSplayerName = known ? answer.playerName : "none";
    saveGame();
    rt::app().loop().cancel(limit);
    settle();
  });
}

}  // namespace tessaly
