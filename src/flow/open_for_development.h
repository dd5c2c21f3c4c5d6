#pragma once
#include <string>

namespace tessaly {

// `--open NAME[:ARG,ARG…]`: a registered screen takes over from the start-up for developers
// and checks. The start runs as ever up to its hand-over; there the screen opens instead of
// the ad, the intro or the title, and nothing of those follows. A later restart is a normal
// one. Returns false (and says why in `error`) when no such screen exists.
bool openScreenForDevelopment(const std::string& request, std::string& error);

}  // namespace tessaly
