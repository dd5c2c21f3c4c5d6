#pragma once
// The screens whose display trees are kept as golden dumps (tests/goldens), each set up as a
// new player's from fresh records: reading aloud and the calmer countdown off, the keyboard
// unused. The golden test and the game's --golden (which lets a headless run anywhere, the
// browser edition's included, dump the same trees) both lay them out from here.
#include <string>
#include <vector>

#include "runtime/core/clock.h"

namespace tessaly {

struct GoldenScreen {
  const char* name;
  void (*open)();
};

const std::vector<GoldenScreen>& goldenScreens();
// The screen of this name, or null.
const GoldenScreen* findGoldenScreen(const std::string& name);
// For --golden: the records made fresh as the golden test makes them (resetProcess and
// initializeVariablesOnce, the shipped settings not read), then the screen laid out; false
// when there is no such screen.
bool openGoldenScreen(const std::string& name);

// Long enough for everything to have flown in and, on the splash, for the start to be
// waiting on nothing but the hand-over.
constexpr rt::Millis kGoldenSettled = 1500;

}  // namespace tessaly
