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
// renamed over the old one. Returns an empty text on success, otherwise the reason.
std::string writeWholeFileAtomic(const std::filesystem::path& path, std::string_view contents);

// The same for a file only its owner may read (0600) in a folder only its owner may enter
// (made 0700 when missing). The temporary file is created new (O_EXCL, no symbolic link
// followed), so nothing planted in its place receives the contents.
std::string writePrivateFileAtomic(const std::filesystem::path& path, std::string_view contents);

// Adds `contents` at the end of the file (made when missing), flushed to disk. A crash may
// leave the end of it written in part. Returns an empty text on success, otherwise the reason.
std::string appendToFileDurably(const std::filesystem::path& path, std::string_view contents);

}  // namespace rt
