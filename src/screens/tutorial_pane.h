#pragma once
#include <string>

namespace tessaly {

// "How to Play": the goal, the rewards of connecting and the four counters, laid out to fit the
// screen; its continue button leads back to the title screen, or for `origin`
// "FBonTitleScreen" on to the Facebook login where one can work. Its close button always
// leads back to the title screen.
void tutorialPane(const std::string& origin);

}  // namespace tessaly
