#pragma once
// One copy of the program per save folder: a lock on FOLDER/.lock that the operating system
// holds for as long as the FolderLock lives and lets go when the process ends, however it ends,
// so a crashed copy leaves nothing stale behind. The lock file is never removed (removing it
// would let a third copy lock a new file while the first still holds the old one).
//
// This file and folder_lock.cpp are all that knows the system's locks (flock here); a platform
// without them replaces the two.
#include <filesystem>
#include <string>

namespace rt {

class FolderLock {
 public:
  enum class State {
    Held,           // this copy has the folder
    HeldElsewhere,  // another copy has it
    Unavailable,    // the system cannot lock there (problem() says why)
  };

  // Takes the lock without waiting; the folder is made when missing.
  explicit FolderLock(const std::filesystem::path& folder);
  ~FolderLock();
  FolderLock(const FolderLock&) = delete;
  FolderLock& operator=(const FolderLock&) = delete;

  State state() const { return state_; }
  const std::string& problem() const { return problem_; }

  // HeldElsewhere: asks the copy that holds the folder to bring its window to the front.
  // False when the request could not be left for it.
  bool askHolderToComeForward() const;
  // Held: whether another copy has asked since the last look (and forgets the request).
  bool comeForwardAsked() const;

 private:
  int fd_ = -1;
  State state_ = State::Unavailable;
  std::string problem_;
};

}  // namespace rt
