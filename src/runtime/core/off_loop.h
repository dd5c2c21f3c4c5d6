#pragma once
// Work that may block for a long time (a D-Bus call to a keyring, which may wait for the user to
// unlock it) runs on a thread of its own, and what it found comes back on the loop's thread at
// the start of a frame, in the order the work was started. Work still running when its owner
// goes (or waits) is waited for; the results of work that finished but was not handed back yet
// are dropped with the owner.
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/core/loop.h"
#include "runtime/core/threads.h"

namespace rt {

class OffLoop {
 public:
  explicit OffLoop(Loop& loop);
  ~OffLoop() { waitForRunning(); }
  OffLoop(const OffLoop&) = delete;
  OffLoop& operator=(const OffLoop&) = delete;

  // `work` runs on a new thread and must touch nothing of the game; `done` gets its result on
  // the loop's thread.
  template <class Result>
  void run(std::function<Result()> work, std::function<void(Result)> done) {
    auto result = std::make_shared<std::optional<Result>>();
    jobs_.push_back({std::async(kBesideTheLoop, [work = std::move(work), result] { *result = work(); }),
                     [result, done = std::move(done)] { done(std::move(**result)); }});
  }
  // Blocks until every job has finished; their results still come back at the next frame.
  void waitForRunning();
  bool idle() const { return jobs_.empty(); }

 private:
  void handBackFinished();

  struct Job {
    std::future<void> finished;
    std::function<void()> handBack;
  };
  std::vector<Job> jobs_;
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
