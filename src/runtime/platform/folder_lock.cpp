#include "runtime/platform/folder_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rt {

// A request to come forward is a byte written at the end of the lock file; the holder looks at
// the file's size and empties it again. Nothing else is ever written there.
FolderLock::FolderLock(const std::filesystem::path& folder) {
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);
  const std::filesystem::path file = folder / ".lock";
  // Not inherited by the programs the game starts (notify-send, say), which would hold it on.
  fd_ = ::open(file.c_str(), O_RDWR | O_CREAT | O_APPEND | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd_ < 0) {
    problem_ = "cannot open " + file.string() + ": " + std::strerror(errno);
    return;
  }
  if (::flock(fd_, LOCK_EX | LOCK_NB) == 0) {
    state_ = State::Held;
    comeForwardAsked();  // a request left for a copy that has gone is not for this one
  } else if (errno == EWOULDBLOCK) {
    state_ = State::HeldElsewhere;
  } else {
    problem_ = "cannot lock " + file.string() + ": " + std::strerror(errno);
  }
}

FolderLock::~FolderLock() {
  if (fd_ >= 0) ::close(fd_);  // lets go of the lock
}

bool FolderLock::askHolderToComeForward() const { return state_ == State::HeldElsewhere && ::write(fd_, "!", 1) == 1; }

bool FolderLock::comeForwardAsked() const {
  struct stat status {};
  if (state_ != State::Held || ::fstat(fd_, &status) != 0 || status.st_size == 0) return false;
  return ::ftruncate(fd_, 0) == 0;
}

}  // namespace rt
