#pragma once
// Layout facts a player would notice at once, checked on a shown screen: something off the
// screen, two texts on top of each other, a text or a button reaching onto a button (the ring
// turning around it counted as its part), a text that runs out of its box or its bar.
#include <string>
#include <vector>

#include "runtime/display/node.h"

namespace tessaly::testing {

// One line per problem found under `root`, naming the objects by their name or text.
std::vector<std::string> layoutProblems(const rt::Group& root, float screenWidth, float screenHeight);

}  // namespace tessaly::testing
