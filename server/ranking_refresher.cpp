#include "server/ranking_refresher.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>

#include "server/server_log.h"

namespace tessaly::server {

namespace {

// Rows per batch: each batch is one short write, so a writer waits a few milliseconds at most.
// SQLite has one writer at a time: there the refresh also steps aside after each batch, so the
// game's writers, which wait for the lock, get it before the next batch does.
constexpr std::size_t kBatchRows = 5000, kSqliteBatchRows = 1000;
constexpr auto kSqlitePause = std::chrono::milliseconds(2);

void emptySpare(Connection& db) {
  if (db.dialect() == Dialect::MariaDb) return db.execute("TRUNCATE TABLE sortedplayers_cron_spare");
  db.begin();
  db.execute("DELETE FROM sortedplayers_cron_spare");
  db.commit();
}

void swapTables(Connection& db) {
  if (db.dialect() == Dialect::MariaDb) {
    return db.execute(
        "RENAME TABLE sortedplayers_cron TO sortedplayers_cron_old, sortedplayers_cron_spare TO sortedplayers_cron, "
        "sortedplayers_cron_old TO sortedplayers_cron_spare");
  }
  db.begin();
  try {
    db.execute("ALTER TABLE sortedplayers_cron RENAME TO sortedplayers_cron_old");
    db.execute("ALTER TABLE sortedplayers_cron_spare RENAME TO sortedplayers_cron");
    db.execute("ALTER TABLE sortedplayers_cron_old RENAME TO sortedplayers_cron_spare");
    db.commit();
  } catch (...) {
    db.rollback();
    throw;
  }
}

std::string thisProcess() {
  char host[256] = "";
  gethostname(host, sizeof host - 1);
  return std::string(host) + ":" + std::to_string(getpid());
}

}  // namespace

void rebuildRanking(Connection& db) {
  const std::vector<std::int64_t> ids = db.readIds(kRankingOrder);
  emptySpare(db);
  const bool sqlite = db.dialect() == Dialect::Sqlite;
  const std::size_t batch = sqlite ? kSqliteBatchRows : kBatchRows;
  for (std::size_t from = 0; from < ids.size(); from += batch) {
    // Only numbers the database gave go into this text.
    std::string insert = "INSERT INTO sortedplayers_cron_spare (id, `rank`) VALUES ";
    const std::size_t to = std::min(ids.size(), from + batch);
    for (std::size_t i = from; i < to; ++i) {
      if (i > from) insert += ',';
      insert += '(' + std::to_string(ids[i]) + ',' + std::to_string(i + 1) + ')';
    }
    if (sqlite) db.begin();
    db.execute(insert);
    if (sqlite) {
      db.commit();
      std::this_thread::sleep_for(kSqlitePause);
    }
  }
  swapTables(db);
}

double refreshRankingOnce(Connection& connection) {
  const auto started = std::chrono::steady_clock::now();
  try {
    rebuildRanking(connection);
  } catch (const DatabaseError& e) {
    connection.rollback();
    logLine(std::string("ranking refresh failed: ") + e.what());
    return -1;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  if (seconds >= 1) logLine("ranking refreshed in " + std::to_string(std::lround(seconds * 1000)) + " ms");
  return seconds;
}

bool takeLease(Connection& db, const std::string& name, const std::string& holder, std::int64_t now, double seconds) {
  const std::int64_t until = now + static_cast<std::int64_t>(std::ceil(seconds));
  const auto taken = [&] {
    return db.run("UPDATE server_leases SET holder = ?, expiresAt = ? WHERE name = ? AND expiresAt <= ?",
                  {holder, until, name, now})
               .changed == 1;
  };
  // Two processes that take it at once on different cluster nodes both change the row; the
  // write certified second is undone, so that process does not hold it.
  try {
    if (taken()) return true;
  } catch (const WriteConflict&) {
    db.rollback();
    return false;
  }
  if (!db.run("SELECT holder FROM server_leases WHERE name = ?", {name}).rows.empty()) return false;
  try {
    db.run("INSERT INTO server_leases (name, holder, expiresAt) VALUES (?, ?, ?)", {name, holder, until});
    return true;
  } catch (const DatabaseError&) {
    return false;  // another process made the row first, and holds it
  }
}

RankingRefresher::RankingRefresher(Database& database, double seconds, std::function<void(double)> onRefreshed)
    : onRefreshed_(std::move(onRefreshed)) {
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
  // A few looks per period, so that the processes together refresh close to once a period.
  const auto look = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(std::clamp(seconds / 4, 0.05, 15.0)));
  const std::string holder = thisProcess();
  std::unique_ptr<Connection> connection;
  std::unique_lock lock(mutex_);
  while (!stopping_) {
    lock.unlock();
    try {
      if (!connection) connection = database.connect();
      if (takeLease(*connection, "ranking", holder, std::time(nullptr), seconds)) {
        const double took = refreshRankingOnce(*connection);
        if (took < 0) {
          connection.reset();
        } else if (onRefreshed_) {
          onRefreshed_(took);
        }
      }
    } catch (const DatabaseError& e) {
      logLine(std::string("ranking refresh cannot reach the database: ") + e.what());
      connection.reset();
    }
    lock.lock();
    wake_.wait_for(lock, look, [this] { return stopping_; });
  }
}

}  // namespace tessaly::server
