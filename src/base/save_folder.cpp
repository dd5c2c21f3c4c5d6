#include "base/save_folder.h"

namespace tessaly {

namespace fs = std::filesystem;

fs::path earlierSaveFolder(const fs::path& dataHome) { return dataHome / "Tessaly" / "Tessaly"; }

namespace {

bool emptyOrMissing(const fs::path& folder) {
  std::error_code ec;
  if (!fs::exists(folder, ec)) return true;
  return fs::is_directory(folder, ec) && fs::is_empty(folder, ec);
}

// Copies into a sibling of `to` first, so that a copy cut short never looks like a save folder.
bool copyAcross(const fs::path& from, const fs::path& to, std::string& problem) {
  const fs::path partial = to.parent_path() / (to.filename().string() + ".moving");
  std::error_code ec;
  fs::remove_all(partial, ec);
  fs::copy(from, partial, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (!ec) {
    fs::remove(to, ec);  // the empty folder, if one was there
    ec.clear();
    fs::rename(partial, to, ec);
  }
  if (ec) {
    problem = "cannot copy " + from.string() + " to " + to.string() + ": " + ec.message();
    fs::remove_all(partial, ec);
    return false;
  }
  fs::remove_all(from, ec);  // the copy is whole: the original may go
  return true;
}

}  // namespace

SaveFolderMove moveEarlierSaveFolder(const fs::path& from, const fs::path& to) {
  SaveFolderMove result;
  std::error_code ec;
  if (!fs::is_directory(from, ec) || fs::is_empty(from, ec)) return result;
  if (!emptyOrMissing(to)) {
    result.problem = "both " + from.string() + " and " + to.string() + " hold saves; " + to.string() +
                     " is used and the other is left as it is";
    return result;
  }
  fs::create_directories(to.parent_path(), ec);
  fs::remove(to, ec);  // only ever an empty folder here
  ec.clear();
  fs::rename(from, to, ec);
  if (ec && !copyAcross(from, to, result.problem)) return result;
  result.moved = true;
  // The folder the earlier one sat in goes too when nothing else is left in it.
  if (emptyOrMissing(from.parent_path())) fs::remove(from.parent_path(), ec);
  return result;
}

}  // namespace tessaly
