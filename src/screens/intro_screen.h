#pragma once
#include <string>

namespace tessaly {

// The intro for a new player: Matthew 6:19-21 after a flash of lightning and thunder, then
// the continue button that leads to the terms.
void gameIntro();
// The passage as one paragraph, indented, with the verse numbers inline, in the text shipped
// for the player's translation slot.
std::string introPassageText();

}  // namespace tessaly
