#pragma once
// What the message window shows: its title and its choices, top to bottom (empty when no
// window is up).
#include <string>
#include <vector>

namespace tessaly::testing {

std::string messageTitle();
std::vector<std::string> messageChoices();

}  // namespace tessaly::testing
