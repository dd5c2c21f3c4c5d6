#include "server/ranking_refresher.h"

#include <chrono>

#include "server/server_log.h"

namespace tessaly::server {

bool refreshRankingOnce(Connection& connection) {
  const auto started = std::chrono::steady_clock::now();
  try {
    connection.refreshRanking();
  } catch (const DatabaseError& e) {
    logLine(std::string("ranking refresh failed: ") + e.what());
    return false;
  }
  const auto ms =
      std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started).count();
  if (ms >= 1000) logLine("ranking refreshed in " + std::to_string(ms) + " ms");
  return true;
}

RankingRefresher::RankingRefresher(Database& database, double seconds) {
  thread_ = std::thread([this, &database, seconds] { run(database, seconds); });
}

RankingRefresher::~RankingRefresher() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void RankingRefresher::run(Database& database, double seconds) {
  const auto period =
      std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds));
  std::unique_ptr<Connection> connection;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    try {
      if (!connection) connection = database.connect();
      if (!refreshRankingOnce(*connection)) connection.reset();
    } catch (const DatabaseError& e) {
      logLine(std::string("ranking refresh cannot reach the database: ") + e.what());
    }
    lock.lock();
    wake_.wait_for(lock, period, [this] { return stopping_; });
  }
}

}  // namespace tessaly::server
