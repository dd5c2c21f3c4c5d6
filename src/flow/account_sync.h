#pragma once
// Account synchronisation: finding the device's server record at start-up, creating it for a
// new player, offering a returning player to restore the game kept on the server and carrying
// the restore out, and keeping the amount spent and the best finished accuracy in step.
#include "online/db_answer.h"

namespace tessaly {

void getDB_idAnswer(const DBAnswer& answer);
void createRecordAnswer(const DBAnswer& answer);
void restoreDeviceRecordAnswer(const DBAnswer& answer);
void createFirstFieldsAnswer(const DBAnswer& answer);
void findIDfromIOSplayerIDAnswer(const DBAnswer& answer);
void restoreProgressAnswer(const DBAnswer& answer);
void sumTotalPurchaseAnswer(const DBAnswer& answer);
void getBestFinishedAccuracyAnswer(const DBAnswer& answer);
void setBestFinishedAccuracyAnswer(const DBAnswer& answer);

// Makes the answers of the synchronisation's commands reach the functions above.
void setAccountSyncAnswerBranches();
// At start: asks the server for this device's record when it has none.
void findRecordAtStart();
// The question whether to restore the game kept on the server, once the start-up is done.
void askToRestoreGame();
// Restores the server's record over this device's game, then restarts the game.
void restoreGameFromServer();
// A restore that brought nothing back: nothing was taken or sent; the player may try again.
void restoreFailed();

}  // namespace tessaly
