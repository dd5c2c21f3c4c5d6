#pragma once
// The program's entry into the game, the start that follows it, and how the game answers the
// operating system afterwards.
#include "runtime/platform/device.h"

namespace tessaly {

// Runs once when the runtime has loaded the game: draws the start-up background and
// schedules the very first start.
void entry();
// (Re)builds the whole game state and shows the splash; also the restart after a game over
// or a restore, which does it all at once.
void startGame();
// The very first start: the splash first, the rest once it has been shown.
void firstStartGame();
// What the splash needs (the gamer record, the device, the sizes) and the splash itself.
void showTheSplash();
// The saves, the progress and verse reports, the effects and the services; then Game Center.
void finishTheStart();
// The second half of the start, once Game Center has answered or timed out.
void continueGame();
void clearPreviouslyDisplayedScreens();
// The random seed, the device's details and the main font's size.
void system_initialize();
void getDeviceDetails();
void onSystemEvent(const rt::SystemEvent& event);
void onMemoryWarning();

}  // namespace tessaly
