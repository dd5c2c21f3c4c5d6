#pragma once
// The server's tests on both storages: SQLite in a fresh folder, and MariaDB in a throw-away
// server (started once per test program, only when a MariaDB case runs).
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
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

inline const std::vector<std::string> kServerTables = {"players",       "purchases",          "lives_for_gold",
                                                       "sessions",      "verse_progress",     "reports",
                                                       "sortedplayers", "sortedplayers_cron", "player_secrets"};

using TableRows = std::vector<std::vector<server::Cell>>;
using DatabaseSnapshot = std::map<std::string, TableRows>;

class BackendTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    if (GetParam() == Backend::MariaDb) {
      if (!mariadb_) mariadb_ = std::make_unique<MariaDbServer>();
      if (mariadb_->couldNotStart()) GTEST_SKIP() << "MariaDB could not start: " << mariadb_->problem();
      ASSERT_EQ(mariadb_->problem(), "");
      server::MariaDbLogin login;
      login.socket = mariadb_->socket();
      login.user = "root";
      database_ = std::make_unique<server::MariaDbDatabase>(login);
    } else {
      database_ = std::make_unique<server::SqliteDatabase>(folder_.path() / "tessaly.sqlite", 10000);
    }
    database_->createSchema();
    connection_ = database_->connect();
    for (const auto& table : kServerTables) connection_->execute("DELETE FROM " + table);
    connection_->execute("DELETE FROM server_leases");
  }

  // What a tessaly-server process needs to use the same storage.
  std::vector<std::string> serverSettings() const {
    if (GetParam() == Backend::Sqlite) return {"sqliteFile=" + (folder_.path() / "tessaly.sqlite").string()};
    return {"database=mariadb", "mariadbSocket=" + mariadb_->socket(), "mariadbUser=root"};
  }

  server::Database& database() { return *database_; }
  server::Connection& connection() { return *connection_; }
  TableRows rows(const std::string& sql) { return connection_->run(sql, {}).rows; }

  DatabaseSnapshot snapshot() {
    DatabaseSnapshot all;
    for (const auto& table : kServerTables) all[table] = rows("SELECT * FROM " + table + " ORDER BY id");
    return all;
  }

  static inline std::unique_ptr<MariaDbServer> mariadb_;
  TempFolder folder_;
  std::unique_ptr<server::Database> database_;
  std::unique_ptr<server::Connection> connection_;
};

}  // namespace tessaly::testing
