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
  text.reserve(static_cast<std::size_t>(info.st_size));
  char buffer[65536];
  for (;;) {
    const ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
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
      const std::string reason = std::string("cannot write ") + path.string() + ": " + std::strerror(errno);
      ::close(fd);
      return reason;
    }
    data += n;
    left -= static_cast<std::size_t>(n);
  }
  return {};
}

// Writes `contents` to the open `fd` of `temp`, flushes it and renames it over `path`.
std::string finishThroughTemp(int fd, const std::filesystem::path& temp, const std::filesystem::path& path,
                              std::string_view contents) {
  std::error_code ec;
  if (std::string reason = writeAll(fd, temp, contents); !reason.empty()) {
    std::filesystem::remove(temp, ec);
    return reason;
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    std::filesystem::remove(temp, ec);
    return std::string("cannot flush ") + temp.string() + ": " + std::strerror(errno);
  }
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    const std::string reason = "cannot replace " + path.string() + ": " + ec.message();
    std::filesystem::remove(temp, ec);
    return reason;
  }
  persistWrites();
  return {};
}

}  // namespace

std::string writeWholeFileAtomic(const std::filesystem::path& path, std::string_view contents) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const std::filesystem::path temp = path.string() + ".tmp";
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) return std::string("cannot create ") + temp.string() + ": " + std::strerror(errno);
  return finishThroughTemp(fd, temp, path, contents);
}

std::string writePrivateFileAtomic(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path folder = path.has_parent_path() ? path.parent_path() : ".";
  std::error_code ec;
  if (!std::filesystem::exists(folder, ec)) {
    if (folder.has_parent_path()) std::filesystem::create_directories(folder.parent_path(), ec);
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
      return std::string("cannot create ") + folder.string() + ": " + std::strerror(errno);
    }
  }
  const std::filesystem::path temp = path.string() + ".tmp";
  // A temporary file left by a crash is removed first; anything else in its way stays a refusal.
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0 && errno == EEXIST && ::unlink(temp.c_str()) == 0) {
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  }
  if (fd < 0) return std::string("cannot create ") + temp.string() + ": " + std::strerror(errno);
  return finishThroughTemp(fd, temp, path, contents);
}

std::string appendToFileDurably(const std::filesystem::path& path, std::string_view contents) {
  std::error_code ec;
  if (path.has_parent_path()) std::filesystem::create_directories(path.parent_path(), ec);
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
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
