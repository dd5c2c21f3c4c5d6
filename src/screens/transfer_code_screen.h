#pragma once
// "I have a transfer code": the player types the code their other device shows, and the game
// kept for it on the server comes to this device.
#include <string>

namespace tessaly {

void transferCodeScreen();
// The server did not take the code: why, and the player may try again.
void transferCodeRefused(const std::string& why);
void closeTransferCodeScreen();

// Whether the text has the shape of a code (12 letters and digits; spaces and hyphens aside).
bool looksLikeTransferCode(const std::string& typed);

}  // namespace tessaly
