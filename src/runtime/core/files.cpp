#include "runtime/core/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>

#include "runtime/core/durable_storage.h"

namespace rt {

Files::Files(std::filesystem::path resources, std::filesystem::path documents)
    : resources_(std::move(resources)), documents_(std::move(documents)) {}

// Judges the text of the name alone and looks nothing up on disk, so a returned path need not
// exist. "a/../b" is refused although it would stay inside, while "a..b" passes, because only a
// whole part equal to ".." counts.
std::optional<std::filesystem::path> Files::pathFor(std::string_view name, Folder f) const {
  if (name.empty()) return std::nullopt;
  const std::filesystem::path relative{std::string(name)};
  if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  return folder(f) / relative;
}

std::optional<std::string> readWholeFile(const std::filesystem::path& path) {
  // Opened without waiting, and read only when it is a regular file: a FIFO or a device in
  // the place of a saved file would otherwise hold the start for ever.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return std::nullopt;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    return std::nullopt;
  }
  std::string text;
  // The size is only a hint for the reservation. The loop reads until end of file, so a file whose
  // length changes meanwhile is still read to its actual end.
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      // A signal interrupted the call before any byte was read, so it is simply tried again.
      if (errno == EINTR) continue;
      ::close(fd);
      return std::nullopt;
    }
    text.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(fd);
  return text;
}

namespace {

// Writes all of `contents`; on failure closes `fd` and says why.
std::string writeAll(int fd, const std::filesystem::path& path, std::string_view contents) {
  const char* data = contents.data();
  std::size_t left = contents.size();
  while (left > 0) {
    const ssize_t n = ::write(fd, data, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      // The reason is built before the close, which may overwrite errno.
      const std::string reason = std::string("cannot write ") + path.string() + ": " + std::strerror(errno);
      ::close(fd);
      return reason;
    }
    // A write may take fewer bytes than asked: with 10 left and 4 taken, the pointer moves on by 4
    // and 6 remain for the next round.
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

// Makes each missing folder of `folder`, from the top down, 0700.
void createPrivateFolders(const std::filesystem::path& folder) {
  std::error_code ec;
  if (folder.empty() || std::filesystem::exists(folder, ec)) return;
  if (folder.has_parent_path() && folder.parent_path() != folder) createPrivateFolders(folder.parent_path());
  ::mkdir(folder.c_str(), 0700);
}

// Opens a new temporary file beside `path`. A temporary file left by a crash is removed first;
// so is a symbolic link planted there, never followed. Anything that cannot be removed stays in
// the way, and the write fails.
int openFreshTemp(const std::filesystem::path& temp) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC;
  int fd = ::open(temp.c_str(), kFlags, 0600);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) fd = ::open(temp.c_str(), kFlags, 0600);
  return fd;
}

// The temporary file of `path`, written whole and flushed: its open descriptor is closed.
std::string writeTemp(const std::filesystem::path& path, const std::filesystem::path& temp, std::string_view contents) {
  if (path.has_parent_path()) createPrivateFolders(path.parent_path());
  const int fd = openFreshTemp(temp);
  if (fd < 0) return std::string("cannot create ") + temp.string() + ": " + std::strerror(errno);
  std::error_code ec;
  if (std::string reason = writeAll(fd, temp, contents); !reason.empty()) {
    std::filesystem::remove(temp, ec);
    return reason;
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::filesystem::remove(temp, ec);
    return std::string("cannot flush ") + temp.string() + ": " + std::strerror(errno);
  }
  return {};
}

std::string renameInto(const std::filesystem::path& temp, const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  if (!ec) {
    persistWrites();
    return {};
  }
  const std::string reason = "cannot replace " + path.string() + ": " + ec.message();
  std::filesystem::remove(temp, ec);
  return reason;
}

}  // namespace

std::string writeWholeFileAtomic(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path temp = path.string() + ".tmp";
  if (std::string reason = writeTemp(path, temp, contents); !reason.empty()) return reason;
  return renameInto(temp, path);
}

std::string writePrivateFileAtomic(const std::filesystem::path& path, std::string_view contents) {
  return writeWholeFileAtomic(path, contents);
}

std::string replaceFileKeepingOld(const std::filesystem::path& path, const std::filesystem::path& keptAs,
                                  std::string_view contents) {
  const std::filesystem::path temp = path.string() + ".tmp";
  if (std::string reason = writeTemp(path, temp, contents); !reason.empty()) return reason;
  // A second name for the old file, then the new one renamed over the first: there is no moment
  // without a file at `path`. Where the old one cannot be linked (a folder, a file system without
  // links) it is moved; a crash just then leaves `path` missing, with the old one kept.
  std::error_code ec;
  if (::link(path.c_str(), keptAs.c_str()) != 0) {
    if (errno == EEXIST) {
      std::filesystem::remove(temp, ec);
      return "cannot keep " + path.string() + " as " + keptAs.string() + ": the name is taken";
    }
    std::filesystem::rename(path, keptAs, ec);
    if (ec) {
      const std::string reason = "cannot keep " + path.string() + " as " + keptAs.string() + ": " + ec.message();
      std::filesystem::remove(temp, ec);
      return reason;
    }
  }
  std::string reason = renameInto(temp, path);
  if (!reason.empty() && !std::filesystem::exists(std::filesystem::symlink_status(path, ec))) {
    std::filesystem::rename(keptAs, path, ec);  // moved, not linked: put it back
  } else if (!reason.empty()) {
    std::filesystem::remove(keptAs, ec);  // the second name only
  }
  return reason;
}

std::optional<std::filesystem::path> unusedNameBeside(const std::filesystem::path& path, std::string_view tag) {
  const std::string base = path.string() + "." + std::string(tag);
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    std::filesystem::path name = n == 1 ? base : base + "-" + std::to_string(n);
    if (!std::filesystem::exists(std::filesystem::symlink_status(name, ec))) return name;
  }
  return std::nullopt;
}

namespace {

// Takes from a file or folder of this user's (never a symbolic link, nor what belongs to another
// user) what its group and others may do.
void takeFromOthers(const std::filesystem::path& path) {
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0 || (info.st_mode & 077) == 0 || info.st_uid != ::geteuid()) return;
  if (S_ISREG(info.st_mode) || S_ISDIR(info.st_mode)) ::chmod(path.c_str(), info.st_mode & 07700);
}

// A folder with the sticky bit (/tmp and its kind) is shared by design: closing it, or the other
// files in it, would break what else uses it. The game's own files there are still made 0600.
bool sharedByDesign(const std::filesystem::path& folder) {
  struct stat info {};
  return ::lstat(folder.c_str(), &info) == 0 && (info.st_mode & S_ISVTX) != 0;
}

}  // namespace

void makeFolderPrivate(const std::filesystem::path& folder) {
  createPrivateFolders(folder);
  std::error_code ec;
  if (!std::filesystem::is_directory(std::filesystem::symlink_status(folder, ec)) || sharedByDesign(folder)) return;
  takeFromOthers(folder);
  // The game keeps its files in the folder itself; what lies deeper, or behind a symbolic link,
  // is not its to change (a folder given with --documents may hold other things).
  for (auto it = std::filesystem::directory_iterator(folder, ec); !ec && it != std::filesystem::directory_iterator();
       it.increment(ec)) {
    takeFromOthers(it->path());
  }
}

std::string appendToFileDurably(const std::filesystem::path& path, std::string_view contents) {
  if (path.has_parent_path()) createPrivateFolders(path.parent_path());
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::string("cannot open ") + path.string() + ": " + std::strerror(errno);
  if (std::string reason = writeAll(fd, path, contents); !reason.empty()) return reason;
  if (::fsync(fd) != 0) {
    const std::string reason = std::string("cannot flush ") + path.string() + ": " + std::strerror(errno);
    ::close(fd);
    return reason;
  }
  if (::close(fd) != 0) return std::string("cannot close ") + path.string() + ": " + std::strerror(errno);
  persistWrites();
  return {};
}

}  // namespace rt
