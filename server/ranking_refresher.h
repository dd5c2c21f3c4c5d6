#pragma once
// Rebuilds sortedplayers_cron at start and then every `seconds` on a thread of its own; the
// ranking reads of the game see the previous ranking until a rebuild is complete.
#include <condition_variable>
#include <mutex>
#include <thread>

#include "server/database.h"

namespace tessaly::server {

class RankingRefresher {
 public:
  RankingRefresher(Database& database, double seconds);
  ~RankingRefresher();
  RankingRefresher(const RankingRefresher&) = delete;
  RankingRefresher& operator=(const RankingRefresher&) = delete;

 private:
  void run(Database& database, double seconds);

  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// One rebuild, logged with the time it took; false when it failed (logged too).
bool refreshRankingOnce(Connection& connection);

}  // namespace tessaly::server
