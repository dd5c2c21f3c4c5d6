#include "server/sqlite_database.h"

#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>
#include <thread>

namespace tessaly::server {

namespace {

// CURDATE() and CURTIME(): the server's local date and time, as MySQL gives them.
void localClock(sqlite3_context* context, bool date) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  char text[16];
  const std::size_t n = date ? std::strftime(text, sizeof text, "%Y-%m-%d", &local)
                             : std::strftime(text, sizeof text, "%H:%M:%S", &local);
  // SQLITE_TRANSIENT makes SQLite copy the text, which lies in a stack buffer that is gone on
  // return.
  sqlite3_result_text(context, text, static_cast<int>(n), SQLITE_TRANSIENT);
}

// A stored number as MySQL's text protocol writes a DOUBLE: up to 15 significant digits, no ".0".
std::string realText(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.15g", value);
  return text;
}

// A file as an SQLite URI ("file:/path", with '%', '?' and '#' escaped), read-only when asked.
std::string fileUri(const std::filesystem::path& file, bool readOnly) {
  std::string uri = "file:";
  for (const char c : std::filesystem::absolute(file).string()) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '%' || c == '?' || c == '#' || byte < 0x21 || byte > 0x7e) {
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", byte);
      uri += escaped;
    } else {
      uri += c;
    }
  }
  return readOnly ? uri + "?mode=ro" : uri;
}

// The ranking's file, attached as `ranking`. Only the rebuild writes it; everywhere else it is
// attached read-only, so that a write transaction (BEGIN IMMEDIATE takes the lock of every file
// it may write) never waits for a rebuild that is writing the ranking.
void attachRankingFile(Connection& db, const std::filesystem::path& file, bool writable) {
  db.run("ATTACH DATABASE ? AS ranking", {fileUri(file, !writable)});
  if (!writable) return;
  db.execute("PRAGMA ranking.journal_mode=WAL");
  db.execute("PRAGMA ranking.synchronous=NORMAL");
}

class SqliteConnection final : public Connection {
 public:
  SqliteConnection(const std::filesystem::path& file, const std::filesystem::path& rankingFile, int busyTimeoutMs,
                   bool checkpointsElsewhere, bool rankingWritable, std::mutex& writeGate)
      : writeGate_(writeGate) {
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_URI;
    if (sqlite3_open_v2(fileUri(file, false).c_str(), &db_, flags, nullptr) != SQLITE_OK) {
      const std::string why = db_ ? sqlite3_errmsg(db_) : "out of memory";
      sqlite3_close(db_);
      db_ = nullptr;
      throw DatabaseError("cannot open " + file.string() + ": " + why);
    }
    // A writer of another process (or one begun without the write gate) is waited for here.
    // SQLite's own busy wait sleeps longer and longer between looks, up to 100 ms, so a writer
    // waiting behind a run of short transactions may look only when the lock is taken again.
    // This one looks every millisecond.
    busyTimeoutMs_ = busyTimeoutMs;
    sqlite3_busy_handler(
        db_,
        [](void* limit, int tries) {
          if (tries >= *static_cast<int*>(limit)) return 0;
          std::this_thread::sleep_for(std::chrono::milliseconds(1));
          return 1;
        },
        &busyTimeoutMs_);
    sqlite3_extended_result_codes(db_, 1);
    sqlite3_create_function(
        db_, "CURDATE", 0, SQLITE_UTF8, nullptr, [](sqlite3_context* c, int, sqlite3_value**) { localClock(c, true); },
        nullptr, nullptr);
    sqlite3_create_function(
        db_, "CURTIME", 0, SQLITE_UTF8, nullptr, [](sqlite3_context* c, int, sqlite3_value**) { localClock(c, false); },
        nullptr, nullptr);
    execute("PRAGMA journal_mode=WAL");
    execute("PRAGMA synchronous=NORMAL");
    if (checkpointsElsewhere) execute("PRAGMA wal_autocheckpoint=0");
    attachRankingFile(*this, rankingFile, rankingWritable);
  }

  ~SqliteConnection() override {
    // Statements go before the handle: sqlite3_close refuses to close while any of them is left.
    for (auto& [sql, statement] : prepared_) sqlite3_finalize(statement);
    sqlite3_close(db_);
  }

  ResultRows run(const std::string& sql, const std::vector<BoundValue>& values) override {
    sqlite3_stmt* statement = prepare(sql);
    std::unique_lock<std::mutex> turn;  // a write of its own: after the writers before it
    if (!sqlite3_stmt_readonly(statement) && sqlite3_get_autocommit(db_)) turn = std::unique_lock(writeGate_);
    sqlite3_reset(statement);
    sqlite3_clear_bindings(statement);
    for (std::size_t i = 0; i < values.size(); ++i) {
      const int index = static_cast<int>(i) + 1;
      if (const auto* text = std::get_if<std::string>(&values[i])) {
        sqlite3_bind_text64(statement, index, text->data(), text->size(), SQLITE_TRANSIENT, SQLITE_UTF8);
      } else if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        sqlite3_bind_int64(statement, index, *number);
      } else {
        sqlite3_bind_null(statement, index);
      }
    }
    ResultRows out;
    const int columns = sqlite3_column_count(statement);
    out.reading = columns > 0;
    for (int c = 0; c < columns; ++c) out.columns.emplace_back(sqlite3_column_name(statement, c));
    for (;;) {
      const int step = sqlite3_step(statement);
      if (step == SQLITE_DONE) break;
      if (step != SQLITE_ROW) {
        const std::string why = sqlite3_errmsg(db_);
        sqlite3_reset(statement);
        throw DatabaseError(why);
      }
      std::vector<Cell> row;
      for (int c = 0; c < columns; ++c) {
        switch (sqlite3_column_type(statement, c)) {
          case SQLITE_NULL: row.emplace_back(); break;
          case SQLITE_FLOAT: row.emplace_back(realText(sqlite3_column_double(statement, c))); break;
          default: {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, c));
            row.emplace_back(std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(statement, c))));
          }
        }
      }
      out.rows.push_back(std::move(row));
    }
    if (!out.reading) out.changed = static_cast<std::uint64_t>(sqlite3_changes64(db_));
    sqlite3_reset(statement);
    return out;
  }

  void execute(const std::string& sql) override {
    char* error = nullptr;
    if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
      const std::string why = error ? error : sqlite3_errmsg(db_);
      sqlite3_free(error);
      throw DatabaseError(why);
    }
  }

  // Each statement is prepared from where the one before ended (SQLite's tail), so SQLite's own
  // reader decides where a statement ends, what is quoted and what is a comment.
  void executeScript(const std::string& sql) override {
    const char* next = sql.c_str();
    const char* const end = next + sql.size();
    for (int number = 1; next < end; ++number) {
      sqlite3_stmt* statement = nullptr;
      const char* start = next;
      if (sqlite3_prepare_v2(db_, start, static_cast<int>(end - start), &statement, &next) != SQLITE_OK) {
        throw DatabaseError(scriptError(sql, start, number));
      }
      if (!statement) break;  // only blanks and comments were left
      int step = SQLITE_ROW;
      while (step == SQLITE_ROW) step = sqlite3_step(statement);
      sqlite3_finalize(statement);
      if (step != SQLITE_DONE) throw DatabaseError(scriptError(sql, start, number));
    }
  }

  // A writer takes the lock at once, so a transaction never fails half-way for another writer.
  void begin() override {
    if (!gateHeld_.owns_lock()) gateHeld_ = std::unique_lock(writeGate_);
    try {
      execute("BEGIN IMMEDIATE");
    } catch (...) {
      gateHeld_ = {};
      throw;
    }
  }
  void commit() override {
    execute("COMMIT");
    if (sqlite3_get_autocommit(db_)) gateHeld_ = {};
  }
  void rollback() override {
    if (!sqlite3_get_autocommit(db_)) execute("ROLLBACK");
    gateHeld_ = {};
  }

  Dialect dialect() const override { return Dialect::Sqlite; }

 private:
  sqlite3_stmt* prepare(const std::string& sql) {
    if (const auto found = prepared_.find(sql); found != prepared_.end()) return found->second;
    sqlite3_stmt* statement = nullptr;
    const char* tail = nullptr;
    const int prepared = sqlite3_prepare_v3(db_, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT,
                                            &statement, &tail);
    // A plain SQLITE_ERROR, such as bad syntax or an unknown table, gets its own exception type,
    // apart from failures like a busy or unreadable file.
    if (prepared == SQLITE_ERROR) throw PrepareError(std::string("cannot prepare: ") + sqlite3_errmsg(db_));
    if (prepared != SQLITE_OK) throw DatabaseError(std::string("cannot prepare: ") + sqlite3_errmsg(db_));
    if (tail && *tail) {  // never: the server's statements are one each
      sqlite3_finalize(statement);
      throw DatabaseError("more than one statement in a prepared text");
    }
    prepared_.emplace(sql, statement);
    return statement;
  }

  // "statement 3 (line 12): no such table: x", the line counted where the statement's text begins.
  std::string scriptError(const std::string& sql, const char* start, int number) const {
    const char* text = start + std::strspn(start, " \t\r\n");
    const auto line = 1 + std::count(sql.c_str(), text, '\n');
    return "statement " + std::to_string(number) + " (line " + std::to_string(line) + "): " + sqlite3_errmsg(db_);
  }

  sqlite3* db_ = nullptr;
  int busyTimeoutMs_ = 0;
  // The writers of this process take turns here, each woken as the one before it finishes,
  // rather than each looking for SQLite's lock once a millisecond. SQLite's lock still decides
  // among processes (and for a transaction begun without it, the rebuild's).
  std::mutex& writeGate_;
  std::unique_lock<std::mutex> gateHeld_;  // from begin() to the end of its transaction
  std::map<std::string, sqlite3_stmt*> prepared_;
};

// The ranking's tables in its file, made once. A database from before the ranking had a file
// of its own hands over the ranking it has, so the game reads no empty ranking until the next
// rebuild.
void prepareRankingFile(Connection& db) {
  db.begin();
  try {
    const bool fresh = db.run("SELECT 1 FROM ranking.sqlite_master WHERE name = 'sortedplayers_cron'", {}).rows.empty();
    for (const char* table : {"sortedplayers_cron", "sortedplayers_cron_spare"}) {
      const std::string name = table;
      db.execute("CREATE TABLE IF NOT EXISTS ranking." + name + " (id INTEGER PRIMARY KEY, `rank` INTEGER)");
      db.execute("CREATE INDEX IF NOT EXISTS ranking." + name + "_rank ON " + name + " (`rank`)");
    }
    const bool earlier =
        !db.run("SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = 'sortedplayers_cron'", {})
             .rows.empty();
    if (fresh && earlier) {
      db.execute("INSERT INTO ranking.sortedplayers_cron (id, `rank`) SELECT id, `rank` FROM main.sortedplayers_cron");
    }
    db.commit();
  } catch (...) {
    db.rollback();
    throw;
  }
}

}  // namespace

std::filesystem::path rankingFileBeside(const std::filesystem::path& file) {
  std::filesystem::path ranking = file;
  ranking.replace_filename(file.stem().string() + ".ranking" + file.extension().string());
  return ranking;
}

SqliteDatabase::SqliteDatabase(std::filesystem::path file, int busyTimeoutMs)
    : file_(std::move(file)), rankingFile_(rankingFileBeside(file_)), busyTimeoutMs_(busyTimeoutMs) {}

SqliteDatabase::~SqliteDatabase() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that the thread can't miss it between testing the flag and going to
    // sleep. The join must follow, as the thread uses this object's members.
    stopping_ = true;
  }
  wake_.notify_all();
  if (checkpointer_.joinable()) checkpointer_.join();
}

std::unique_ptr<Connection> SqliteDatabase::connect() {
  std::call_once(rankingReady_, [this] {  // tried again after a failure
    SqliteConnection maker(file_, rankingFile_, busyTimeoutMs_, backgroundCheckpoints_, true, writeGate_);
    prepareRankingFile(maker);
  });
  return std::make_unique<SqliteConnection>(file_, rankingFile_, busyTimeoutMs_, backgroundCheckpoints_, false,
                                            writeGate_);
}

void attachRanking(Connection& db, bool writable) {
  const ResultRows found = db.run("SELECT file FROM pragma_database_list WHERE name = 'ranking'", {});
  const std::filesystem::path file = found.rows.at(0).at(0).value_or("");
  db.execute("DETACH DATABASE ranking");
  attachRankingFile(db, file, writable);
}

void SqliteDatabase::checkpointInTheBackground() {
  if (backgroundCheckpoints_.exchange(true)) return;
  checkpointer_ = std::thread([this] {
    std::unique_ptr<Connection> own;
    std::unique_lock lock(mutex_);
    while (!wake_.wait_for(lock, std::chrono::seconds(1), [this] { return stopping_; })) {
      lock.unlock();
      try {
        if (!own) own = std::make_unique<SqliteConnection>(file_, rankingFile_, busyTimeoutMs_, true, true, writeGate_);
        own->execute("PRAGMA wal_checkpoint(PASSIVE)");  // both files; never waits for readers or writers
      } catch (const DatabaseError&) {
        own.reset();  // tried again in a second
      }
      lock.lock();
    }
  });
}

}  // namespace tessaly::server
