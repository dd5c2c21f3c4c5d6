#pragma once
// Moving the game to another device. The device that owns its server record shows a transfer
// code (the move screen); the new device takes it (the code screen), and its own secret then
// opens the record: the game is restored here and the game restarts. The old device meets the
// server's refusal at its next request, is told that its game moved, and starts as a new device
// with a record of its own. A device whose player has a game on a device this one cannot open
// (found by Game Center id) is asked, once its own record exists, whether it has a code.
#include "online/db_answer.h"

namespace tessaly {

void createTransferCodeAnswer(const DBAnswer& answer);
void redeemTransferCodeAnswer(const DBAnswer& answer);
// The game moved to another device: the alert, then a new game with a record of this device.
void gameMovedAway();
// The question for a player whose game is kept on another device.
void askAboutGameElsewhere();

// Makes the answers above reach these functions.
void setDeviceTransferAnswerBranches();

}  // namespace tessaly
