#pragma once
// The small file operations the game uses on its two folders: whole-file read and write,
// existence, copy. Names are relative to the folder; a name that would leave it is refused.
#include <optional>
#include <string>
#include <string_view>

#include "runtime/core/files.h"

namespace tessaly {

struct LoadFileParams {
  std::string filename = {};
  rt::Folder directory = rt::Folder::Documents;
  std::string override = {};  // folder prefix put in front of the name ("bibles/ENG_KJV/")
};

// The whole file, or nothing when no path can be formed or the file cannot be opened.
std::optional<std::string> loadFile(const LoadFileParams& params);

struct SaveFileParams {
  std::string filename = {};
  rt::Folder directory = rt::Folder::Documents;
  std::string contents = {};
};

// Replaces the file atomically; true when written. On failure the old file stays as it was
// and the reason is logged. The resources folder is read-only.
bool saveFile(const SaveFileParams& params);

// Whether the file can be opened for reading.
bool isFileLocal(std::string_view name, rt::Folder folder);

enum class CopyResult {
  NoSource,      // the source cannot be opened
  AlreadyThere,  // the target exists and overwrite was not asked for; nothing copied
  Failed,        // reading the source or writing the target failed; the target is unchanged
  Copied,
};

CopyResult copyFile(std::string_view sourceName, rt::Folder sourceFolder, std::string_view targetName,
                    rt::Folder targetFolder, bool overwrite);

// The share dialogs take the share picture from the documents folder; it ships among the
// resources with an extra ".txt" ending. Called once per run by the start-up.
CopyResult copySharePicture();

}  // namespace tessaly
