#pragma once
// The player's save folder under the XDG data home. Earlier versions kept it one level deeper,
// in Tessaly/Tessaly; the first start of this version moves it, once and without loss.
#include <filesystem>
#include <string>

namespace tessaly {

// Where earlier versions kept the saves under `dataHome`.
std::filesystem::path earlierSaveFolder(const std::filesystem::path& dataHome);

struct SaveFolderMove {
  bool moved = false;
  std::string problem;  // set when an earlier folder stays where it was, and why
};

// Moves `from` to `to` when `from` holds files and `to` does not exist yet (an empty `to` counts
// as not there). A rename when both are on one file system, else a copy that is removed only
// once it is complete. Anything already at `to` is never touched.
SaveFolderMove moveEarlierSaveFolder(const std::filesystem::path& from, const std::filesystem::path& to);

}  // namespace tessaly
