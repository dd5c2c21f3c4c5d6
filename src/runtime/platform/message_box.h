#pragma once
// A message for the player before the game's window exists (the game is already running, its
// settings cannot be used), shown by the desktop; false when there is no desktop to show it.
#include <string>

namespace rt {

bool showMessageBox(const std::string& title, const std::string& message);

}  // namespace rt
