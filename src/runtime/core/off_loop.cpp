#include "runtime/core/off_loop.h"

#include <chrono>

namespace rt {

OffLoop::OffLoop(Loop& loop) {
  // The loop keeps its hooks for as long as it lasts, which may be longer than this.
  loop.addFrameHook([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) handBackFinished();
  });
}

void OffLoop::waitForRunning() {
  for (Job& job : jobs_) job.finished.wait();
}

void OffLoop::handBackFinished() {
  // In order: a job that finished early waits for those started before it.
  std::size_t ready = 0;
  // Work deferred (a build without threads) runs here, when its turn comes.
  while (ready < jobs_.size() &&
         jobs_[ready].finished.wait_for(std::chrono::seconds(0)) != std::future_status::timeout) {
    ++ready;
  }
  if (ready == 0) return;
  std::vector<Job> finished(std::make_move_iterator(jobs_.begin()),
                            std::make_move_iterator(jobs_.begin() + static_cast<std::ptrdiff_t>(ready)));
  jobs_.erase(jobs_.begin(), jobs_.begin() + static_cast<std::ptrdiff_t>(ready));
  for (Job& job : finished) {
    job.finished.get();  // rethrows what the work threw
    job.handBack();
  }
}

}  // namespace rt
