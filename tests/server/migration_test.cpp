// The migrations take a database of the schema before the device secrets to the one the
// server needs: a server that creates nothing itself then claims an old row, refreshes, and
// keeps each verse once per device (the reports stored twice before are removed).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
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

// Builds a database of the old schema on SQLite or MariaDB, runs the migration scripts over it,
// and starts a server on the result. The steps depend on their order: old tables, old rows,
// migrations, then the server, which is started with createSchema=false and so needs the tables
// complete. The test keeps its own connection open beside the server's, first to prepare rows and
// later to check what the server's requests left in the tables.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// server/migrations/*.sql in the order they are run.
std::vector<std::string> migrations() {
  std::vector<std::string> files;
  for (const auto& entry : std::filesystem::directory_iterator(TESSALY_SERVER_SOURCE "/migrations")) {
    if (entry.path().extension() == ".sql") files.push_back(entry.path().string());
  }
  // A directory_iterator promises no order, so the paths are sorted; within one folder that is the
  // order of the file names.
  std::sort(files.begin(), files.end());
  return files;
}

class Migration : public BackendTest {};

TEST_P(Migration, AnOlderDatabaseServesTheNewProtocolAfterTheMigrations) {
  const server::Dialect dialect = GetParam() == Backend::Sqlite ? server::Dialect::Sqlite : server::Dialect::MariaDb;
  std::unique_ptr<server::Database> old;
  std::vector<std::string> settings{"createSchema=false", "rankingRefreshSeconds=0"};
  if (GetParam() == Backend::Sqlite) {
    const std::string file = (folder_.path() / "old.sqlite").string();
    old = std::make_unique<server::SqliteDatabase>(file, 10000);
    settings.push_back("sqliteFile=" + file);
  } else {
    // The MariaDB server is shared, so a database of this name may be left from before, and its
    // tables would spoil the old schema loaded below.
    connection().execute("DROP DATABASE IF EXISTS tessaly_old");
    connection().execute("CREATE DATABASE tessaly_old CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin");
    server::MariaDbLogin login;
    login.socket = sharedMariaDb().socket();
    login.user = "root";
    login.database = "tessaly_old";
    old = std::make_unique<server::MariaDbDatabase>(login);
    settings.insert(settings.end(), {"database=mariadb", "mariadbSocket=" + sharedMariaDb().socket(),
                                     "mariadbUser=root", "mariadbDatabase=tessaly_old"});
  }
  auto db = old->connect();
  for (const auto& s :
       server::sqlStatements(fileText(TESSALY_SERVER_SOURCE "/../tests/server/schema_before_secrets.sql"), dialect)) {
    db->execute(s);
  }
  db->execute("INSERT INTO players (deviceID, email, level, accuracy) VALUES ('old-device', 'o@x', 4, 80)");
  // Reports the old server stored twice or three times, beside ones that only look alike.
  for (const char* report :
       {"('old-device', '43:3:16')", "('old-device', '43:3:16')", "('other', '43:3:16')", "('old-device', '43:3:17')",
        "('old-device', '43:3:16')", "('other', '43:3:16')", "(NULL, '1:1:1')", "(NULL, '1:1:1')"}) {
    db->execute(std::string("INSERT INTO verse_progress (deviceID, progress) VALUES ") + report);
  }
  // The number of scripts is pinned, so a new migration file fails here until this test takes it
  // into account.
  ASSERT_EQ(migrations().size(), 3u);
  // A script must stand being run again on a database that already has its change, so the whole
  // list goes through twice before the rows are checked.
  for (int twice = 0; twice < 2; ++twice) {
    for (const auto& file : migrations()) {
      for (const auto& s : server::sqlStatements(fileText(file), dialect)) db->execute(s);
    }
  }
  // The eight inserts took ids 1 to 8. Rows 2 and 5 repeat row 1, row 6 repeats row 3 and row 8
  // repeats row 7, so the lowest id of each group stays. Two NULL devices count as the same one
  // here, although SQL's = would not match them.
  EXPECT_EQ(db->run("SELECT id, deviceID, progress FROM verse_progress ORDER BY id", {}).rows,
            (TableRows{{"1", "old-device", "43:3:16"},
                       {"3", "other", "43:3:16"},
                       {"4", "old-device", "43:3:17"},
                       {"7", std::nullopt, "1:1:1"}}));

  RunningServer server(settings);
  ASSERT_TRUE(server.started()) << server.problem();
  const auto answer = nlohmann::json::parse(server.send("SELECT id, email FROM players WHERE deviceID='old-device'",
                                                        {{server::kProtocolHeader, server::kProtocolWithSecrets}}));
  EXPECT_EQ(answer["success"], true) << answer.dump();
  // The row was stored before secrets existed, so this first lookup with the new protocol header
  // is what claims it, and its answer carries the secret for the next request.
  const std::string secret = answer.value(server::kSecretAnswerKey, "");
  EXPECT_EQ(secret.size(), 64u) << answer.dump();
  const auto again = nlohmann::json::parse(
      server.send("INSERT INTO verse_progress (deviceID, progress) VALUES ('old-device', '43:3:17')",
                  {{server::kProtocolHeader, server::kProtocolWithSecrets}, {server::kSecretHeader, secret}}));
  EXPECT_EQ(again["success"], true) << again.dump();
  // The report just sent equals row 4, so it is answered with success and yet adds no row.
  EXPECT_EQ(db->run("SELECT COUNT(*) FROM verse_progress", {}).rows, (TableRows{{"4"}}));
  EXPECT_GE(server::refreshRankingOnce(*db), 0);
  EXPECT_EQ(db->run("SELECT `rank` FROM " + tableOn(GetParam(), "sortedplayers_cron"), {}).rows, (TableRows{{"1"}}));
}

INSTANTIATE_TEST_SUITE_P(Backends, Migration, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

}  // namespace
}  // namespace tessaly::testing
