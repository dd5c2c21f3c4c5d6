#pragma once
// The folder that holds the running program, where a build or an install keeps its resources
// beside it.
#include <filesystem>

namespace rt {

// Ends in a separator; "./" when the system cannot say.
std::filesystem::path programFolder();

}  // namespace rt
