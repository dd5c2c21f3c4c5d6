/*
 * Passes paths from callers to one decoding thread through a queue guarded by a mutex, and passes
 * samples back through futures. The lock is dropped while a file decodes, so decode() can queue
 * more meanwhile.
 */
#include "runtime/audio/decode_worker.h"

#include <string>

#include "runtime/audio/mp3_stream.h"

namespace rt {

DecodeWorker::DecodeWorker() : thread_([this] { run(); }) {}

DecodeWorker::~DecodeWorker() {
  {
    std::lock_guard lock(mutex_);
    stop_ = true;
  }
  wake_.notify_one();
  thread_.join();
  // The worker has exited, so the queue is walked without the lock. A promise destroyed unset
  // would make its future throw broken_promise.
  for (auto& [path, promise] : queue_) promise.set_value({});
}

std::shared_future<Sound::Samples> DecodeWorker::decode(std::filesystem::path path) {
  std::promise<Sound::Samples> promise;
  std::shared_future<Sound::Samples> result = promise.get_future().share();
  {
    std::lock_guard lock(mutex_);
    queue_.emplace_back(std::move(path), std::move(promise));
  }
  wake_.notify_one();
  return result;
}

void DecodeWorker::run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stop_ || !queue_.empty(); });
    if (stop_) return;
    auto [path, promise] = std::move(queue_.front());
    queue_.pop_front();
    lock.unlock();
    std::string error;  // a file without audio is an empty sound, refused when played
    promise.set_value(decodeWholeMp3(path, error));
    lock.lock();
  }
}

}  // namespace rt
