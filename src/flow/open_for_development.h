#pragma once
#include <string>

namespace tessaly {

// `--open NAME[:ARG,ARG…]`: opens a registered screen once the start-up has handed over, for
// developers and checks. Returns false (and says why in `error`) when no such screen exists.
bool openScreenForDevelopment(const std::string& request, std::string& error);

}  // namespace tessaly
