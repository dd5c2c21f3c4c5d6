#pragma once
#include <string>

namespace tessaly {

// `--open NAME`: opens a screen once the start-up has handed over, for developers. "match" opens
// the match screen; other names are logged and ignored.
void openScreenForDevelopment(const std::string& name);

}  // namespace tessaly
