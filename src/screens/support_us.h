#pragma once
#include <string>

namespace tessaly {

// The support prompt every few levels: four lines that fade in one after another, then "Maybe"
// (the offer window in its support form) and "No"; both continue to
// screensState.goHereAfterSupportUsScreen. Where the store cannot sell, nothing is asked and the game goes
// on there after a second. `origin` is for the log.
void supportUsScreen(const std::string& origin);

}  // namespace tessaly
