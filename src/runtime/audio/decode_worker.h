#pragma once
// Decodes whole mp3 files one after another on a thread of its own, so loading effects does
// not hold up the loop (the start-up loads them all before its first screen).
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>
#include <utility>

#include "runtime/audio/sound.h"

namespace rt {

class DecodeWorker {
 public:
  DecodeWorker();
  // Files not decoded yet come out empty.
  ~DecodeWorker();
  DecodeWorker(const DecodeWorker&) = delete;
  DecodeWorker& operator=(const DecodeWorker&) = delete;

  // The file's samples once decoded (empty when it holds no audio).
  std::shared_future<Sound::Samples> decode(std::filesystem::path path);

 private:
  void run();
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::pair<std::filesystem::path, std::promise<Sound::Samples>>> queue_;
  bool stop_ = false;
  std::thread thread_;  // last: starts once the rest is ready
};

}  // namespace rt
