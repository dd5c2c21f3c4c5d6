#pragma once
// The program's entry into the game and the start that follows it.
namespace tessaly {

// Runs once when the runtime has loaded the game: draws the start-up background and
// schedules the very first start.
void entry();
void startGame();

}  // namespace tessaly
