#pragma once
// The server's tests on both storages: SQLite in a fresh folder, and MariaDB in a throw-away
// server (started once per test program, only when a MariaDB case runs).
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "online/mariadb_server.h"
#include "server/database.h"
#include "server/mariadb_database.h"
#include "server/sqlite_database.h"
#include "support/headless.h"

namespace tessaly::testing {

enum class Backend { Sqlite, MariaDb };

inline std::string backendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "MariaDb";
}

inline const std::vector<std::string> kServerTables = {
    "players", "purchases",     "lives_for_gold",     "sessions",       "verse_progress",
    "reports", "sortedplayers", "sortedplayers_cron", "player_secrets", "transfer_codes"};

// Where a test finds `table`: on SQLite the server's ranking lives in a file of its own,
// attached to every connection as `ranking` (the test's own connection may write it).
inline std::string tableOn(Backend backend, const std::string& table) {
  return backend == Backend::Sqlite && table == "sortedplayers_cron" ? "ranking." + table : table;
}

// The throw-away MariaDB of this test program, started by the first test that needs it.
inline MariaDbServer& sharedMariaDb() {
  static MariaDbServer server;
  return server;
}

// Why `backend` cannot be used on this machine (its tests are skipped), or empty.
inline std::string backendUnavailable(Backend backend) {
  if (backend == Backend::Sqlite || !sharedMariaDb().couldNotStart()) return "";
  return "MariaDB could not start: " + sharedMariaDb().problem();
}

// A storage for a test, its schema made and a connection to it, with the settings a
// tessaly-server process needs to use the same one.
struct BackendStorage {
  std::unique_ptr<server::Database> database;  // null when it cannot be opened: `problem` says why
  std::unique_ptr<server::Connection> connection;
  std::vector<std::string> serverSettings;
  std::string problem;
};

// SQLite in a file in `folder`, or the shared MariaDB.
inline BackendStorage openBackend(Backend backend, const std::filesystem::path& folder) {
  BackendStorage storage;
  if (backend == Backend::Sqlite) {
    const std::string file = (folder / "tessaly.sqlite").string();
    storage.database = std::make_unique<server::SqliteDatabase>(file, 10000);
    storage.serverSettings = {"sqliteFile=" + file};
  } else {
    MariaDbServer& mariadb = sharedMariaDb();
    if (!mariadb.problem().empty()) return {nullptr, nullptr, {}, mariadb.problem()};
    server::MariaDbLogin login;
    login.socket = mariadb.socket();
    login.user = "root";
    storage.database = std::make_unique<server::MariaDbDatabase>(login);
    storage.serverSettings = {"database=mariadb", "mariadbSocket=" + mariadb.socket(), "mariadbUser=root"};
  }
  storage.database->createSchema();
  storage.connection = storage.database->connect();
  // The tests set the ranking up themselves, where only a rebuild writes it in the server.
  if (backend == Backend::Sqlite) server::attachRanking(*storage.connection, true);
  return storage;
}

using TableRows = std::vector<std::vector<server::Cell>>;
using DatabaseSnapshot = std::map<std::string, TableRows>;

class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (const std::string why = backendUnavailable(GetParam()); !why.empty()) GTEST_SKIP() << why;
    BackendStorage storage = openBackend(GetParam(), folder_.path());
    ASSERT_TRUE(storage.database) << storage.problem;
    database_ = std::move(storage.database);
    connection_ = std::move(storage.connection);
    serverSettings_ = std::move(storage.serverSettings);
    for (const auto& table : kServerTables) connection_->execute("DELETE FROM " + tableOn(GetParam(), table));
    connection_->execute("DELETE FROM server_leases");
  }

  // What a tessaly-server process needs to use the same storage.
  std::vector<std::string> serverSettings() const { return serverSettings_; }

  server::Database& database() { return *database_; }
  server::Connection& connection() { return *connection_; }
  TableRows rows(const std::string& sql) { return connection_->run(sql, {}).rows; }

  DatabaseSnapshot snapshot() {
    DatabaseSnapshot all;
    for (const auto& table : kServerTables) {
      all[table] = rows("SELECT * FROM " + tableOn(GetParam(), table) + " ORDER BY id");
    }
    return all;
  }

  TempFolder folder_;
  std::vector<std::string> serverSettings_;
  std::unique_ptr<server::Database> database_;
  std::unique_ptr<server::Connection> connection_;
};

}  // namespace tessaly::testing
