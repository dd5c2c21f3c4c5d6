#pragma once
#include <string>

namespace tessaly {

// `--open NAME`: opens a screen once the start-up has handed over, for developers. "match" opens
// the match screen; any other name opens nothing and gets the reason back (empty on success).
std::string openScreenForDevelopment(const std::string& name);

}  // namespace tessaly
