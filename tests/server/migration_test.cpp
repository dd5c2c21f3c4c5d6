// The migration takes a database of the schema before the device secrets to the one the
// server needs: a server that creates nothing itself then claims an old row and refreshes.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backend_fixture.h"
#include "server/device_secret.h"
#include "server/ranking_refresher.h"
#include "server/running_server.h"
#include "server/schema.h"

namespace tessaly::testing {
namespace {

std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

class Migration : public BackendTest {};

TEST_P(Migration, AnOlderDatabaseServesTheNewProtocolAfterTheMigration) {
  const server::Dialect dialect = GetParam() == Backend::Sqlite ? server::Dialect::Sqlite : server::Dialect::MariaDb;
  std::unique_ptr<server::Database> old;
  std::vector<std::string> settings{"createSchema=false", "rankingRefreshSeconds=0"};
  if (GetParam() == Backend::Sqlite) {
    const std::string file = (folder_.path() / "old.sqlite").string();
    old = std::make_unique<server::SqliteDatabase>(file, 10000);
    settings.push_back("sqliteFile=" + file);
  } else {
    connection().execute("DROP DATABASE IF EXISTS tessaly_old");
    connection().execute("CREATE DATABASE tessaly_old CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin");
    server::MariaDbLogin login;
    login.socket = mariadb_->socket();
    login.user = "root";
    login.database = "tessaly_old";
    old = std::make_unique<server::MariaDbDatabase>(login);
    settings.insert(settings.end(), {"database=mariadb", "mariadbSocket=" + mariadb_->socket(), "mariadbUser=root",
                                     "mariadbDatabase=tessaly_old"});
  }
  auto db = old->connect();
  for (const auto& s :
       server::sqlStatements(fileText(TESSALY_SERVER_SOURCE "/../tests/server/schema_before_secrets.sql"), dialect)) {
    db->execute(s);
  }
  db->execute("INSERT INTO players (deviceID, email, level, accuracy) VALUES ('old-device', 'o@x', 4, 80)");
  const std::string migration = fileText(TESSALY_SERVER_SOURCE "/migrations/0001_device_secrets.sql");
  for (int twice = 0; twice < 2; ++twice) {
    for (const auto& s : server::sqlStatements(migration, dialect)) db->execute(s);
  }

  RunningServer server(settings);
  ASSERT_TRUE(server.started()) << server.problem();
  const auto answer = nlohmann::json::parse(server.send("SELECT id, email FROM players WHERE deviceID='old-device'",
                                                        {{server::kProtocolHeader, server::kProtocolWithSecrets}}));
  EXPECT_EQ(answer["success"], true) << answer.dump();
  EXPECT_EQ(answer.value(server::kSecretAnswerKey, "").size(), 64u) << answer.dump();
  EXPECT_GE(server::refreshRankingOnce(*db), 0);
  EXPECT_EQ(db->run("SELECT `rank` FROM sortedplayers_cron", {}).rows, (TableRows{{"1"}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, Migration, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
