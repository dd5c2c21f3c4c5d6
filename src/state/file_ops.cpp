/*
 * Whole-file operations on the documents and resources folders. Each one first turns a name into a
 * path through the runtime's files object and gives up when that yields none. Writes refuse the
 * resources folder and go through the atomic writer, whose non-empty answer is the reason for a
 * failure.
 */
#include "state/file_ops.h"

#include <fstream>

#include "base/diagnostics.h"
#include "runtime/runtime.h"

namespace tessaly {
namespace {

std::string_view folderName(rt::Folder folder) { return folder == rt::Folder::Resources ? "resources" : "documents"; }

// Only a regular file counts: opening a FIFO to find out would wait for a writer.
bool canOpen(const std::filesystem::path& path) {
  // With an error code, a failing file check gives false instead of throwing.
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return false;
  return std::ifstream(path, std::ios::binary).is_open();
}

}  // namespace

std::optional<std::string> loadFile(const LoadFileParams& params) {
  // The prefix is joined to the name as it stands, so it must bring its own closing slash.
  const auto path = rt::app().files().pathFor(params.override + params.filename, params.directory);
  if (!path) return std::nullopt;
  return rt::readWholeFile(*path);
}

bool saveFile(const SaveFileParams& params) {
  const auto path = rt::app().files().pathFor(params.filename, params.directory);
  if (!path || params.directory == rt::Folder::Resources) {
    zprint('a', "error saving file:", params.filename);
    return false;
  }
  const std::string failure = rt::writeWholeFileAtomic(*path, params.contents);
  if (!failure.empty()) {
    zprint('a', "error saving file:", params.filename, " (", failure, ")");
    return false;
  }
  return true;
}

bool isFileLocal(std::string_view name, rt::Folder folder) {
  const auto path = rt::app().files().pathFor(name, folder);
  const bool local = path && canOpen(*path);
  zprint('a', local ? "DoesFileExist:YES:filenameAndPath:" : "DoesFileExist:NO:filenameAndPath:",
         path ? path->string() : std::string(), " folder:", folderName(folder), " name:", name);
  return local;
}

// The checks run in a fixed order that decides the result: the source first, then an existing
// target, then whether the target may be written. Without `overwrite`, a target already present in
// the resources folder therefore gives AlreadyThere, not Failed.
CopyResult copyFile(std::string_view sourceName, rt::Folder sourceFolder, std::string_view targetName,
                    rt::Folder targetFolder, bool overwrite) {
  rt::Files& files = rt::app().files();
  const auto source = files.pathFor(sourceName, sourceFolder);
  if (!source || !canOpen(*source)) {
    zprint('a', "File error: ", sourceName, " cannot be opened in the ", folderName(sourceFolder), " folder");
    return CopyResult::NoSource;
  }
  const auto target = files.pathFor(targetName, targetFolder);
  if (!overwrite && target && canOpen(*target)) return CopyResult::AlreadyThere;
  if (!target || targetFolder == rt::Folder::Resources) {
    zprint('a', "File error: ", targetName, " cannot be written in the ", folderName(targetFolder), " folder");
    return CopyResult::Failed;
  }
  // The source is read completely before the target is touched, so a read error leaves the target
  // alone.
  const auto bytes = rt::readWholeFile(*source);
  if (!bytes) {
    zprint('a', "Read error!");
    return CopyResult::Failed;
  }
  const std::string failure = rt::writeWholeFileAtomic(*target, *bytes);
  if (!failure.empty()) {
    zprint('a', "Write error! ", failure);
    return CopyResult::Failed;
  }
  return CopyResult::Copied;
}

CopyResult copySharePicture() {
  // Overwriting means that each call renews the documents copy.
  return copyFile("images/tessalyad.jpg.txt", rt::Folder::Resources, "tessalyad.jpg", rt::Folder::Documents, true);
}

}  // namespace tessaly
