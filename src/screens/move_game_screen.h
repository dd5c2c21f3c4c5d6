#pragma once
// "Move my game to another device": asks the server for a transfer code for this device's
// record and shows it, to be typed on the new device within a day.
#include <string>

namespace tessaly {

void moveGameScreen();
// The code the server made (the answer of createTransferCode), or why there is none.
void showTransferCode(const std::string& code);
void showTransferCodeProblem(const std::string& why);

}  // namespace tessaly
