#pragma once
// The prize wheel after a level-up: one spin per showing, weighted odds, the prize paid when it
// stops, then the support prompt every few levels or the next match.

namespace tessaly {

void spinScreen();

}  // namespace tessaly
