#pragma once
// The match's own keys. 1 … 9 press the n-th answer word in the order of the buttons on
// screen; letters narrow the answer words that still count to those beginning with them:
// when one is left it is pressed and the letters clear, Enter presses the first of several,
// Backspace takes a letter back. F1 … F4 are the power-ups in the order on screen (Bible,
// hourglass, bomb, bolt). Up and Down scroll the passage, as the page keys and the wheel do,
// and never move the ring: Tab, Left and Right do. While the keyboard is in use each answer
// shows its number and each power-up its key.
#include <string>
#include <vector>

#include "runtime/display/node.h"

namespace tessaly {

// Makes these the screen keys (processFlags.screenKeys); they act only while a match shows.
void installMatchKeys();

bool matchKey(const std::string& key);
// The answer buttons in the order on screen (rows from the top, each from the left), as answer numbers.
std::vector<int> answersInScreenOrder();

}  // namespace tessaly
