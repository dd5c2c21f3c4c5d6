#pragma once
// Rebuilds sortedplayers_cron once per period across all server processes on one database:
// every process wakes a few times a period, and the one that takes the lease row (server_leases)
// rebuilds. The rebuild reads the new order with a plain read, writes it into the spare table
// and swaps the two tables in one step, so the game's readers see the old ranking until the new
// one is whole and its writers never wait for the rebuild (on SQLite the ranking has a file of
// its own for that: sqlite_database.h).
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>

#include "server/database.h"

namespace tessaly::server {

class RankingRefresher {
 public:
  // `onRefreshed` gets each rebuild's time in seconds (for the metrics).
  RankingRefresher(Database& database, double seconds, std::function<void(double)> onRefreshed = {});
  ~RankingRefresher();
  RankingRefresher(const RankingRefresher&) = delete;
  RankingRefresher& operator=(const RankingRefresher&) = delete;

 private:
  void run(Database& database, double seconds);

  std::function<void(double)> onRefreshed_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  std::thread thread_;
};

// The rebuild itself, without the lease; throws DatabaseError.
void rebuildRanking(Connection& connection);
// One rebuild, logged when slow or failed; its time in seconds, or a negative number on failure.
double refreshRankingOnce(Connection& connection);

// Takes the lease `name` for `seconds` from `now` (seconds since the epoch) when nobody holds
// it past `now`; true when `holder` has it now.
bool takeLease(Connection& connection, const std::string& name, const std::string& holder, std::int64_t now,
               double seconds);

}  // namespace tessaly::server
