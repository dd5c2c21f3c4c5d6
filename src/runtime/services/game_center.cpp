/*
 * Defers each desktop sign-in's signed-out answer to the loop.
 */
#include "runtime/services/game_center.h"

#include "runtime/core/loop.h"

namespace rt {

void DesktopGameCenter::signIn(Callback answer) {
  loop_.after(0, [answer = std::move(answer)] {
    // Calling an empty std::function would throw.
    if (answer) answer(GameCenterAnswer{});
  });
}

}  // namespace rt
