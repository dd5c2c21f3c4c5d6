#pragma once
// Whole-file access to the two folders the game knows: the read-only resources and the
// writable per-user documents folder. Writes are atomic: a crash never leaves half a file.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace rt {

enum class Folder { Resources, Documents };

class Files {
 public:
  Files(std::filesystem::path resources, std::filesystem::path documents);

  const std::filesystem::path& resources() const { return resources_; }
  const std::filesystem::path& documents() const { return documents_; }
  std::filesystem::path folder(Folder f) const { return f == Folder::Resources ? resources_ : documents_; }

  // Full path of a relative name inside a folder, or nothing when the name would leave the
  // folder (absolute paths, "..", empty names).
  std::optional<std::filesystem::path> pathFor(std::string_view name, Folder f) const;

 private:
  std::filesystem::path resources_;
  std::filesystem::path documents_;
};

// The whole file as bytes, or nothing when it cannot be opened.
std::optional<std::string> readWholeFile(const std::filesystem::path& path);

// Writes the whole file through a temporary file in the same folder, flushed to disk and
// renamed over the old one. Every file is written only its owner may read (0600), and missing
// folders are made only its owner may enter (0700): saved files hold the player's names and
// e-mail. The temporary file is always created new (O_EXCL, no symbolic link followed), so
// nothing planted in its place receives the contents. Returns an empty text on success,
// otherwise the reason.
std::string writeWholeFileAtomic(const std::filesystem::path& path, std::string_view contents);

// The same for a file kept outside the documents folder (the device secret).
std::string writePrivateFileAtomic(const std::filesystem::path& path, std::string_view contents);

// Writes `contents` as writeWholeFileAtomic does and, only once they are on disk, keeps the
// file that was at `path` under `keptAs` (which must not exist): a failure at any step leaves
// `path` as it was and nothing kept.
std::string replaceFileKeepingOld(const std::filesystem::path& path, const std::filesystem::path& keptAs,
                                  std::string_view contents);

// A name beside `path` that nothing holds yet: `path` + "." + `tag`, else with "-2", "-3", …
// appended; nothing after 999 tries.
std::optional<std::filesystem::path> unusedNameBeside(const std::filesystem::path& path, std::string_view tag);

// Makes `folder` (and any missing folder above it) one only its owner may enter, and takes
// from the user's own files and folders right inside it what others may do: earlier versions left
// saves readable by all. A shared folder with the sticky bit (such as /tmp) is left as it is.
void makeFolderPrivate(const std::filesystem::path& folder);

// Adds `contents` at the end of the file (made 0600 when missing; a symbolic link in its
// place is refused), flushed to disk. A crash may leave the end of it written in part. Returns an empty text on
// success, otherwise the reason.
std::string appendToFileDurably(const std::filesystem::path& path, std::string_view contents);

}  // namespace rt
