#pragma once
// Full-screen layers over the game: the pause layer (used while a game is restored) and the
// please-wait layer (used by the store).
#include <string>

namespace tessaly {

void pauseGame(const std::string& text);
void unpauseGame();
void showPleaseWait(const std::string& text);
// Removes the please-wait layer after 1000 ms.
void destroyG_pleaseWait();
void L_nowRemoveG_pleaseWait();

}  // namespace tessaly
