#include "server/ranking_refresher.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <ctime>
#include <exception>
#include <string>

#include "server/server_log.h"
#include "server/sqlite_database.h"

namespace tessaly::server {

namespace {

// The refresh's own page cache while it builds (its connection gives it back afterwards): the
// spare table's two indexes of 3,000,000 players fit in it, so the copy reads no page back.
constexpr const char* kSqliteBuildCache = "PRAGMA cache_size = -262144";

// The window of the ranking is worked out in a temporary table and sorted: in memory up to
// here (the rows of 3,000,000 players fit) instead of on disk past MariaDB's 2 and 16 MB.
constexpr const char* kMariaDbBuildMemory =
    "sort_buffer_size = 268435456, tmp_table_size = 268435456, max_heap_table_size = 268435456";

// MariaDB: one statement fills the emptied spare table inside the database. Into an empty table
// in a transaction with these checks off, InnoDB sorts each index and writes it in bulk, with
// one undo record for the table instead of one per row (the ids and ranks are unique by
// construction). The game's writers are not held up: only the spare table is locked, and at
// READ COMMITTED the read of players is a snapshot.
void fillSpareOnMariaDb(Connection& db) {
  db.execute("TRUNCATE TABLE sortedplayers_cron_spare");
  db.execute("SET SESSION unique_checks = 0, foreign_key_checks = 0, " + std::string(kMariaDbBuildMemory));
  std::exception_ptr failed;
  try {
    db.begin();
    db.execute(std::string("INSERT INTO sortedplayers_cron_spare (id, `rank`) ") + kRankingOrder);
    db.commit();
  } catch (const DatabaseError&) {
    failed = std::current_exception();
    db.rollback();
  }
  db.execute(
      "SET SESSION unique_checks = DEFAULT, foreign_key_checks = DEFAULT, sort_buffer_size = DEFAULT, "
      "tmp_table_size = DEFAULT, max_heap_table_size = DEFAULT");
  if (failed) std::rethrow_exception(failed);
}

// SQLite: the ranks are worked out into a table of this connection's own (in memory), then
// copied by id, so that the rows reach the id tree in one forward pass, in one transaction on
// the ranking's file. That transaction begins deferred: it takes only that file's lock, never
// the one of players that the game's updates take (BEGIN IMMEDIATE would take both).
void fillSpareOnSqlite(Connection& db) {
  const ResultRows cache = db.run("PRAGMA cache_size", {});
  db.execute("PRAGMA temp_store = MEMORY");
  db.execute(kSqliteBuildCache);
  std::exception_ptr failed;
  try {
    db.execute("DROP TABLE IF EXISTS temp.ranking_order");
    db.execute("CREATE TEMP TABLE ranking_order (`rank` INTEGER PRIMARY KEY, id INTEGER NOT NULL)");
    db.execute(std::string("INSERT INTO temp.ranking_order (id, `rank`) ") + kRankingOrder);
    db.execute("BEGIN");
    db.execute("DELETE FROM ranking.sortedplayers_cron_spare");
    db.execute(
        "INSERT INTO ranking.sortedplayers_cron_spare (id, `rank`) SELECT id, `rank` FROM temp.ranking_order "
        "ORDER BY id");
    db.commit();
  } catch (const DatabaseError&) {
    failed = std::current_exception();
    db.rollback();
  }
  db.execute("DROP TABLE IF EXISTS temp.ranking_order");
  db.execute("PRAGMA cache_size = " + cache.rows.at(0).at(0).value_or("-2000"));
  if (failed) std::rethrow_exception(failed);
}

void swapTables(Connection& db) {
  if (db.dialect() == Dialect::MariaDb) {
    return db.execute(
        "RENAME TABLE sortedplayers_cron TO sortedplayers_cron_old, sortedplayers_cron_spare TO sortedplayers_cron, "
        "sortedplayers_cron_old TO sortedplayers_cron_spare");
  }
  // Deferred, as the copy: only the ranking's file is written.
  db.execute("BEGIN");
  try {
    db.execute("ALTER TABLE ranking.sortedplayers_cron RENAME TO sortedplayers_cron_old");
    db.execute("ALTER TABLE ranking.sortedplayers_cron_spare RENAME TO sortedplayers_cron");
    db.execute("ALTER TABLE ranking.sortedplayers_cron_old RENAME TO sortedplayers_cron_spare");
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
  if (db.dialect() == Dialect::MariaDb) {
    fillSpareOnMariaDb(db);
    return swapTables(db);
  }
  attachRanking(db, true);
  std::exception_ptr failed;
  try {
    fillSpareOnSqlite(db);
    swapTables(db);
  } catch (const DatabaseError&) {
    failed = std::current_exception();
    db.rollback();
  }
  attachRanking(db, false);
  if (failed) std::rethrow_exception(failed);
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
