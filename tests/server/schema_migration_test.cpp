// Scripts run by each database's own reader, and versioned migrations: an empty database gets
// the schema with every migration recorded, one older than the record is recorded without running
// again what it has, a failing migration leaves the version as it was, and a database newer
// than the program is refused. Real SQLite and a real MariaDB on a unix socket.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "backend_fixture.h"
#include "server/device_secret.h"
#include "server/ranking_refresher.h"
#include "server/running_server.h"
#include "server/schema_migrations.h"

namespace tessaly::testing {
namespace {

// Runs scripts and migrations on databases that each test makes for itself, then compares the
// recorded versions, the tables and the rows with what should be there. Each test on a backend
// first calls emptyDatabase, which opens a database, keeps its connection and rewrites settings_;
// a RunningServer or the --migrate command later takes those settings to reach the same database.
// Tests about older databases then load the old schema or the present one without its record
// before they migrate. Failures are checked through errorOf, by the text of the exception. The
// last test needs no database, as it works on file names and texts in memory.
std::string fileText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Runs the action and gives the message of the DatabaseError it threw, or \"\" when it ran
// through, so comparing with \"\" asserts success. An exception of another type is not caught here
// and ends the test.
std::string errorOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const server::DatabaseError& e) {
    return e.what();
  }
  return "";
}

// The fixture behind the tests on both backends. It owns the databases a test makes and the
// connections to them, and keeps the server settings for the one made last.
class SchemaMigration : public BackendTest {
 protected:
  server::Dialect dialect() const {
    return GetParam() == Backend::Sqlite ? server::Dialect::Sqlite : server::Dialect::MariaDb;
  }

  // A database of its own with no tables, and the settings of a server on it.
  server::Connection& emptyDatabase(const std::string& base) {
    // The number of databases made so far in this test ends the name, so a loop that asks twice
    // for tessaly_failing gets tessaly_failing0 and then tessaly_failing1.
    const std::string name = base + std::to_string(own_.size());
    if (GetParam() == Backend::Sqlite) {
      const std::string file = (folder_.path() / (name + ".sqlite")).string();
      own_.push_back(std::make_unique<server::SqliteDatabase>(file, 10000));
      // The settings are replaced, not extended, so they point at the newest database and drop
      // whatever a test had added. Additions such as createSchema=false must come after this call.
      settings_ = {"sqliteFile=" + file};
    } else {
      // The names repeat from run to run on a shared server, so a database left there would not be
      // empty.
      connection().execute("DROP DATABASE IF EXISTS " + name);
      connection().execute("CREATE DATABASE " + name + " CHARACTER SET utf8mb4 COLLATE utf8mb4_nopad_bin");
      server::MariaDbLogin login;
      login.socket = sharedMariaDb().socket();
      login.user = "root";
      login.database = name;
      own_.push_back(std::make_unique<server::MariaDbDatabase>(login));
      settings_ = {"database=mariadb", "mariadbSocket=" + sharedMariaDb().socket(), "mariadbUser=root",
                   "mariadbDatabase=" + name};
    }
    connections_.push_back(own_.back()->connect());
    // The vector holds pointers, so a later call may grow it without moving the connection, and
    // references handed out earlier stay valid.
    return *connections_.back();
  }

  // The schema of the release before the device secrets, as its servers made it.
  void loadSchemaBeforeSecrets(server::Connection& db) {
    const char* file = dialect() == server::Dialect::Sqlite ? "/../tests/server/schema_before_secrets.sqlite.sql"
                                                            : "/../tests/server/schema_before_secrets.sql";
    db.executeScript(fileText(std::string(TESSALY_SERVER_SOURCE) + file));
  }

  std::vector<server::Migration> known() const { return server::knownMigrations(dialect()); }
  std::string schema() const { return server::schemaText(dialect()); }

  // Reads the record in version order, in the same shape recordsOf builds from a list of
  // migrations, so the two can be compared directly. The version is text in both.
  static TableRows recorded(server::Connection& db) {
    return db.run("SELECT version, name FROM schema_migrations ORDER BY version", {}).rows;
  }
  static TableRows recordsOf(const std::vector<server::Migration>& migrations) {
    TableRows rows;
    for (const auto& m : migrations) rows.push_back({std::to_string(m.version), m.name});
    return rows;
  }
  // Tells by trying: a query on the table that raises a DatabaseError counts as no table.
  static bool hasTable(server::Connection& db, const std::string& table) {
    return errorOf([&] { db.run("SELECT COUNT(*) FROM " + table, {}); }).empty();
  }

  // Every table's columns with their types and every index with its columns, as the database
  // describes them.
  TableRows describe(server::Connection& db) {
    // The position of a column is not among the cells, since a column that a migration adds may
    // stand elsewhere than in a newly made table.
    if (dialect() == server::Dialect::MariaDb) {
      auto rows = db.run(
                        "SELECT table_name, column_name, column_type, is_nullable, column_key, extra, collation_name "
                        "FROM information_schema.columns WHERE table_schema = DATABASE() "
                        "ORDER BY table_name, column_name",
                        {})
                      .rows;
      // An index gives one row for each of its columns. With seq_in_index in the row, the same
      // columns in another order show as a difference.
      for (auto& row : db.run("SELECT table_name, index_name, column_name, non_unique, seq_in_index "
                              "FROM information_schema.statistics WHERE table_schema = DATABASE() "
                              "ORDER BY table_name, index_name, seq_in_index",
                              {})
                           .rows) {
        rows.push_back(row);
      }
      return rows;
    }
    TableRows rows;
    for (const auto& table : db.run("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name", {}).rows) {
      for (auto column :
           db.run("SELECT name, type, \"notnull\", pk FROM pragma_table_info('" + *table[0] + "')", {}).rows) {
        // The table's name goes in front, or equal columns of two tables could not be told apart.
        // The loop takes each row by value so that it can be changed here.
        column.insert(column.begin(), table[0]);
        rows.push_back(column);
      }
    }
    // Indexes that SQLite makes itself for UNIQUE or PRIMARY KEY have NULL as their sql and are
    // passed over. For the others the stored CREATE INDEX text is compared, so its wording has to
    // agree in the schema file and the migration.
    for (const auto& index : db.run("SELECT tbl_name, name, sql FROM sqlite_master WHERE type = 'index' "
                                    "AND sql IS NOT NULL ORDER BY name",
                                    {})
                                 .rows) {
      rows.push_back(index);
    }
    return rows;
  }

  std::vector<std::string> settings_;
  std::vector<std::unique_ptr<server::Database>> own_;
  // Declared after own_ and so destroyed before it: the connections close while their databases
  // still exist.
  std::vector<std::unique_ptr<server::Connection>> connections_;
};

TEST_P(SchemaMigration, AScriptIsSplitByTheDatabaseSoQuotedSemicolonsAndDashesStay) {
  auto& db = emptyDatabase("tessaly_script");
  // Each line sets a trap for a reader that simply cuts at semicolons: one inside a comment, one
  // inside a quoted text, a lone quote in a comment, a doubled quote, and a comment with no
  // statement after it.
  db.executeScript(R"(
    CREATE TABLE notes (id INTEGER PRIMARY KEY, body VARCHAR(255));
    -- a comment; with a semicolon and 'a quote
    INSERT INTO notes VALUES (1, 'one; two -- three');  -- and one after a statement
    INSERT INTO notes VALUES (2, 'it''s /* not */ a comment;');
    SELECT body FROM notes WHERE body LIKE '%;%';  -- rows that nobody reads are passed over
    /* a block; comment */ INSERT INTO notes VALUES (3, '--');
    -- the end, with no statement after it
  )");
  EXPECT_EQ(db.run("SELECT id, body FROM notes ORDER BY id", {}).rows,
            (TableRows{{"1", "one; two -- three"}, {"2", "it's /* not */ a comment;"}, {"3", "--"}}));

  // It stops at the statement that fails and says which; the transaction undoes the ones before.
  db.begin();
  const std::string error = errorOf([&] {
    // The second of three statements fails because its table does not exist, so the message must
    // give the number 2 and the database's own words about nowhere.
    db.executeScript(
        "INSERT INTO notes VALUES (4, 'a;b');\nINSERT INTO nowhere VALUES (1);\nINSERT INTO notes VALUES (5, 'c');");
  });
  db.rollback();
  EXPECT_NE(error.find("statement 2"), std::string::npos) << error;
  EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
  EXPECT_EQ(db.run("SELECT COUNT(*) FROM notes", {}).rows, (TableRows{{"3"}}));
}

TEST_P(SchemaMigration, AnEmptyDatabaseGetsTheSchemaWithEveryMigrationRecorded) {
  auto& db = emptyDatabase("tessaly_fresh");
  ASSERT_GE(known().size(), 3u);
  const auto first = server::migrateSchema(db, known(), schema());
  // The schema text makes everything at once, so the migrations are entered in the record without
  // being run, and applied stays empty.
  EXPECT_TRUE(first.created);
  EXPECT_TRUE(first.applied.empty());
  EXPECT_EQ(recorded(db), recordsOf(known()));
  for (const auto& table : kServerTables) EXPECT_TRUE(hasTable(db, table)) << table;
  EXPECT_EQ(errorOf([&] { server::checkSchema(db, known()); }), "");

  // A second call on a complete database must change nothing: no tables made, no migration run and
  // none newly found.
  const auto again = server::migrateSchema(db, known(), schema());
  EXPECT_FALSE(again.created);
  EXPECT_TRUE(again.applied.empty() && again.foundApplied.empty());
  EXPECT_EQ(recorded(db), recordsOf(known()));
}

// The newest schema file and the oldest database with every migration run on it are the same
// tables, columns and indexes: a migration without its change in the schema files (or the
// other way round) shows here.
TEST_P(SchemaMigration, TheMigrationsLeaveAnOldDatabaseAsTheSchemaMakesANewOne) {
  auto& made = emptyDatabase("tessaly_made");
  server::migrateSchema(made, known(), schema());
  auto& migrated = emptyDatabase("tessaly_migrated");
  loadSchemaBeforeSecrets(migrated);
  const auto outcome = server::migrateSchema(migrated, known(), schema());
  // None of the known migrations may be taken as already there, as the old schema holds none of
  // their changes.
  EXPECT_EQ(outcome.applied.size(), known().size());
  // Lists the rows of the first table that the second lacks, one to a line, and gives \"\" when
  // there are none. Both are taken by value and sorted, because binary_search needs sorted input.
  const auto onlyIn = [](TableRows rows, TableRows others) {
    std::ranges::sort(rows);
    std::ranges::sort(others);
    std::string out;
    for (const auto& row : rows) {
      if (std::ranges::binary_search(others, row)) continue;
      for (const auto& cell : row) out += cell.value_or("NULL") + " ";
      out += "\n";
    }
    return out;
  };
  const auto migratedRows = describe(migrated), madeRows = describe(made);
  // The comparison goes both ways: the first shows what the migrations leave beyond the schema,
  // the second what they fail to add.
  EXPECT_EQ(onlyIn(migratedRows, madeRows), "");
  EXPECT_EQ(onlyIn(madeRows, migratedRows), "");
}

TEST_P(SchemaMigration, ADatabaseMadeBeforeTheRecordHasWhatItHoldsRecordedWithoutRunningItAgain) {
  auto& db = emptyDatabase("tessaly_unrecorded");
  db.executeScript(schema());  // as the servers before the record made it
  db.run("INSERT INTO players (deviceID) VALUES ('kept')", {});
  // The migrations of that release, each made to fail if it ran: what the database has must not
  // run again.
  std::vector<server::Migration> migrations;
  for (auto m : known()) {
    // Leaves 1, 2, 3 and 5, the four that are expected under foundApplied below.
    if (m.version > 5 || m.version == 4) continue;
    // The table nowhere does not exist, so running any of these would make migrateSchema throw and
    // fail the test.
    m.text = "INSERT INTO nowhere VALUES (1)";
    migrations.push_back(m);
  }
  const auto outcome = server::migrateSchema(db, migrations, schema());
  EXPECT_FALSE(outcome.created);
  EXPECT_TRUE(outcome.applied.empty());
  EXPECT_EQ(outcome.foundApplied, (std::vector<std::string>{"0001_device_secrets", "0002_verse_reports_once",
                                                            "0003_transfer_codes", "0005_purchase_quantities_text"}));
  EXPECT_EQ(recorded(db), recordsOf(migrations));
  // The player stored before the call is still there, so the tables were not made afresh.
  EXPECT_EQ(db.run("SELECT deviceID FROM players", {}).rows, (TableRows{{"kept"}}));
}

// An older database with 0001 run by hand (as the administrators were told) and reports stored
// twice: the rest runs, and a server that changes nothing itself then serves it.
TEST_P(SchemaMigration, AnOlderDatabaseGetsTheMigrationsItLacksAndServesTheNewProtocol) {
  auto& db = emptyDatabase("tessaly_old");
  loadSchemaBeforeSecrets(db);
  db.executeScript(known().front().text);  // 0001
  db.execute("INSERT INTO players (deviceID, email, level, accuracy) VALUES ('old-device', 'o@x', 4, 80)");
  // Reports the old server stored twice or three times, beside ones that only look alike.
  for (const char* report :
       {"('old-device', '43:3:16')", "('old-device', '43:3:16')", "('other', '43:3:16')", "('old-device', '43:3:17')",
        "('old-device', '43:3:16')", "('other', '43:3:16')", "(NULL, '1:1:1')", "(NULL, '1:1:1')"}) {
    db.execute(std::string("INSERT INTO verse_progress (deviceID, progress) VALUES ") + report);
  }
  db.execute("INSERT INTO purchases (deviceID, howManyPurchased) VALUES ('old-device', 5)");
  // There is no record yet, but the check already sees from the tables that 0001 is in place, so
  // the first one it reports as lacking is 0002.
  EXPECT_NE(errorOf([&] { server::checkSchema(db, known()); }).find("lacks 0002_verse_reports_once"),
            std::string::npos);
  const auto outcome = server::migrateSchema(db, known(), schema());
  EXPECT_EQ(outcome.foundApplied, (std::vector<std::string>{"0001_device_secrets"}));
  std::vector<std::string> rest;
  // Everything after 0001 is expected to run, in the order of the numbers. Taking the list from
  // known() keeps the test right when a migration is added.
  for (const auto& m : known()) {
    if (m.version > 1) rest.push_back(server::migrationLabel(m.version, m.name));
  }
  EXPECT_EQ(outcome.applied, rest);
  EXPECT_EQ(recorded(db), recordsOf(known()));
  // Of ids 1 to 8, rows 2 and 5 repeat row 1, 6 repeats 3 and 8 repeats 7. The first of each group
  // stays, and the NULL devices are treated as equal.
  EXPECT_EQ(db.run("SELECT id, deviceID, progress FROM verse_progress ORDER BY id", {}).rows,
            (TableRows{{"1", "old-device", "43:3:16"},
                       {"3", "other", "43:3:16"},
                       {"4", "old-device", "43:3:17"},
                       {"7", std::nullopt, "1:1:1"}}));
  // A purchase's quantities are text now; those stored before keep their digits.
  db.execute("INSERT INTO purchases (deviceID, howManyPurchased) VALUES ('old-device', '3:100')");
  EXPECT_EQ(db.run("SELECT howManyPurchased FROM purchases ORDER BY id", {}).rows, (TableRows{{"5"}, {"3:100"}}));

  // From here the server may change no table, so what it does with the old player rests on the
  // migrations alone.
  settings_.insert(settings_.end(), {"createSchema=false", "rankingRefreshSeconds=0"});
  RunningServer server(settings_);
  ASSERT_TRUE(server.started()) << server.problem();
  const auto answer = nlohmann::json::parse(server.send("SELECT id, email FROM players WHERE deviceID='old-device'",
                                                        {{server::kProtocolHeader, server::kProtocolWithSecrets}}));
  EXPECT_EQ(answer["success"], true) << answer.dump();
  const std::string secret = answer.value(server::kSecretAnswerKey, "");
  // The lookup claims the old row: its answer brings a secret of 64 characters, which the next
  // request must send back in its header.
  EXPECT_EQ(secret.size(), 64u) << answer.dump();
  const auto again = nlohmann::json::parse(
      server.send("INSERT INTO verse_progress (deviceID, progress) VALUES ('old-device', '43:3:17')",
                  {{server::kProtocolHeader, server::kProtocolWithSecrets}, {server::kSecretHeader, secret}}));
  EXPECT_EQ(again["success"], true) << again.dump();
  // Row 4 already holds this report for the device, so the server answers success and the count
  // stays at 4.
  EXPECT_EQ(db.run("SELECT COUNT(*) FROM verse_progress", {}).rows, (TableRows{{"4"}}));
  EXPECT_GE(server::refreshRankingOnce(db), 0);
  EXPECT_EQ(db.run("SELECT `rank` FROM " + tableOn(GetParam(), "sortedplayers_cron"), {}).rows, (TableRows{{"1"}}));
}

TEST_P(SchemaMigration, AFailingMigrationLeavesTheVersionAsItWas) {
  struct Case {
    const char* what;
    const char* text;
    bool undoneWhole;  // MariaDB commits a CREATE TABLE at once
  };
  // In both cases the first statement works and the second fails. What differs is whether a
  // rollback can undo the first: inserted rows can be undone on both databases, a new table on
  // SQLite alone.
  for (const Case& c :
       {Case{"rows", "INSERT INTO players (deviceID) VALUES ('from-4');\nINSERT INTO nowhere VALUES (1);", true},
        Case{"a table", "CREATE TABLE made_by_4 (a INTEGER);\nINSERT INTO nowhere VALUES (1);",
             dialect() == server::Dialect::Sqlite}}) {
    SCOPED_TRACE(c.what);
    auto& db = emptyDatabase("tessaly_failing");
    server::migrateSchema(db, known(), schema());
    auto migrations = known();
    // One past the newest known version, so the two migrations added here are the ones the
    // database lacks.
    const int next = migrations.back().version + 1;
    migrations.push_back({next, "broken", c.text});
    // Stands behind the broken one to show that the run stops at a failure instead of going on to
    // the next number.
    migrations.push_back({next + 1, "after", "INSERT INTO players (deviceID) VALUES ('from-5')"});

    const std::string error = errorOf([&] { server::migrateSchema(db, migrations, schema()); });
    EXPECT_NE(error.find(server::migrationLabel(next, "broken") + " failed"), std::string::npos) << error;
    // The message also names the version the database is left at, which is the last of the known
    // migrations.
    EXPECT_NE(error.find("stays at " + server::migrationLabel(known().back().version, known().back().name)),
              std::string::npos)
        << error;
    EXPECT_NE(error.find("nowhere"), std::string::npos) << error;
    EXPECT_EQ(recorded(db), recordsOf(known()));
    EXPECT_EQ(db.run("SELECT COUNT(*) FROM players", {}).rows, (TableRows{{"0"}}));  // nor the one after it
    // On MariaDB the new table outlives the failure, so nothing is asked about it there; the
    // record and the player rows must be unchanged all the same.
    if (c.undoneWhole) {
      EXPECT_FALSE(hasTable(db, "made_by_4"));
    }

    // Mended, it runs, and so does the one after it.
    migrations[migrations.size() - 2].text = "INSERT INTO players (deviceID) VALUES ('from-4')";
    EXPECT_EQ(
        server::migrateSchema(db, migrations, schema()).applied,
        (std::vector<std::string>{server::migrationLabel(next, "broken"), server::migrationLabel(next + 1, "after")}));
    EXPECT_EQ(recorded(db), recordsOf(migrations));
    // A single from-4 shows that the row inserted by the failed attempt was undone before the
    // second one.
    EXPECT_EQ(db.run("SELECT deviceID FROM players ORDER BY id", {}).rows, (TableRows{{"from-4"}, {"from-5"}}));
  }
}

TEST_P(SchemaMigration, ADatabaseNewerThanTheProgramIsRefusedAndLeftAlone) {
  struct Case {
    const char* what;
    const char* change;
    const char* refusal;
  };
  for (const Case& c :
       {Case{"a version after the program's", "INSERT INTO schema_migrations VALUES (42, 'from_the_future', 0)",
             "has migration 0042_from_the_future, which this program does not know"},
        Case{"another migration under a number the program knows",
             "UPDATE schema_migrations SET name = 'elsewhere' WHERE version = 2",
             "migration 0002_elsewhere is not this program's 0002_verse_reports_once"}}) {
    SCOPED_TRACE(c.what);
    auto& db = emptyDatabase("tessaly_newer");
    server::migrateSchema(db, known(), schema());
    // It also lacks one the program has; that one must not run either.
    db.execute("DELETE FROM schema_migrations WHERE version = 3");
    // With its record and this table gone, version 3 looks as if it had not been run. If
    // migrateSchema ran it before refusing, the table would be back at the check below.
    db.execute("DROP TABLE moved_secrets");
    db.execute(c.change);
    const auto before = recorded(db);

    // The call that may change the schema and the one that just checks it must refuse for the same
    // reason. Both have run before the loop body starts.
    for (const auto& error : {errorOf([&] { server::migrateSchema(db, known(), schema()); }),
                              errorOf([&] { server::checkSchema(db, known()); })}) {
      EXPECT_NE(error.find(c.refusal), std::string::npos) << error;
    }
    EXPECT_EQ(recorded(db), before);
    EXPECT_FALSE(hasTable(db, "moved_secrets"));

    // The settings leave out createSchema=false, so even a server not told to keep off the schema
    // has to stop at this database.
    RunningServer server(settings_);
    EXPECT_FALSE(server.started());
    EXPECT_NE(server.problem().find(c.refusal), std::string::npos) << server.problem();
  }
}

TEST_P(SchemaMigration, AServerThatMayNotChangeTheSchemaRefusesADatabaseThatLacksMigrations) {
  auto& db = emptyDatabase("tessaly_behind");
  loadSchemaBeforeSecrets(db);
  settings_.push_back("createSchema=false");
  RunningServer server(settings_);
  EXPECT_FALSE(server.started());
  std::string lacks = "lacks ";
  // Builds the list as the server words it, with a comma and a space after each label. The last
  // two characters then give way to the advice, as in \"lacks 0001_device_secrets, ...: run
  // tessaly-server --migrate\".
  for (const auto& m : known()) lacks += server::migrationLabel(m.version, m.name) + ", ";
  lacks.replace(lacks.size() - 2, 2, ": run tessaly-server --migrate");
  EXPECT_NE(server.problem().find(lacks), std::string::npos) << server.problem();
  // Refusing must leave no trace: not even the table of the record may be made.
  EXPECT_FALSE(hasTable(db, "schema_migrations"));
}

TEST_P(SchemaMigration, TheMigrateCommandBringsTheDatabaseUpAndExits) {
  auto& db = emptyDatabase("tessaly_command");
  loadSchemaBeforeSecrets(db);
  std::string command =
      std::string(TESSALY_SERVER_PROGRAM) +
      " --migrate --config " TESSALY_SERVER_SOURCE "/settings.json --set dataFolder=" + folder_.path().string();
  // The same settings a RunningServer would get, so the command works on the database this test
  // has open.
  for (const auto& s : settings_) command += " --set " + s;
  const int status = std::system((command + " >/dev/null 2>&1").c_str());
  // std::system gives a wait status, not the exit code, and WEXITSTATUS has a meaning just when
  // WIFEXITED holds. The command's output is thrown away, so a failure prints the command itself.
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command;
  EXPECT_EQ(recorded(db), recordsOf(known()));

  // Starting without leave to change the schema shows that the command left nothing to be done.
  settings_.push_back("createSchema=false");
  RunningServer server(settings_);
  EXPECT_TRUE(server.started()) << server.problem();
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaMigration, ::testing::Values(Backend::Sqlite, Backend::MariaDb), backendName);

// How the files of server/migrations become migrations.
TEST(MigrationFiles, AreNumberedFilesWithAnOptionalSqliteForm) {
  using server::Dialect;
  // The files are given out of order, as a folder listing may give them, and must come back sorted
  // by number. For version 2 SQLite takes the text of the .sqlite.sql file, while the name stays b
  // for both databases.
  const std::vector<server::SqlFile> good = {
      {"0003_c.sql", "c"}, {"0001_a.sql", "a"}, {"0002_b.sqlite.sql", "b for SQLite"}, {"0002_b.sql", "b"}};
  EXPECT_EQ(server::migrationsFor(Dialect::MariaDb, good),
            (std::vector<server::Migration>{{1, "a", "a"}, {2, "b", "b"}, {3, "c", "c"}}));
  EXPECT_EQ(server::migrationsFor(Dialect::Sqlite, good),
            (std::vector<server::Migration>{{1, "a", "a"}, {2, "b", "b for SQLite"}, {3, "c", "c"}}));

  struct Bad {
    std::vector<server::SqlFile> files;
    const char* refusal;
  };
  // The SQLite form must match a plain file by its whole name, since 0002_b.sql does not serve
  // 0002_c.sqlite.sql. The names refused have too few digits, the number 0000, a capital letter or
  // a suffix other than .sqlite.
  for (const Bad& bad : std::vector<Bad>{
           {{{"0001_a.sql", ""}, {"0001_b.sql", ""}}, "0001_a and 0001_b.sql have the same number"},
           {{{"0002_b.sqlite.sql", ""}}, "0002_b.sqlite.sql has no 0002_b.sql"},
           {{{"0002_b.sql", ""}, {"0002_c.sqlite.sql", ""}}, "0002_c.sqlite.sql has no 0002_c.sql"},
           {{{"1_a.sql", ""}}, "1_a.sql is not named NNNN_what.sql"},
           {{{"0000_a.sql", ""}}, "0000_a.sql is not named"},
           {{{"0001_Index.sql", ""}}, "0001_Index.sql is not named"},
           {{{"0001_a.mariadb.sql", ""}}, "0001_a.mariadb.sql is not named"},
       }) {
    // A bad set of files is refused for either dialect, so a mistake in a SQLite file also shows
    // when the program runs on MariaDB.
    for (const Dialect dialect : {Dialect::MariaDb, Dialect::Sqlite}) {
      const std::string error = errorOf([&] { server::migrationsFor(dialect, bad.files); });
      EXPECT_NE(error.find(bad.refusal), std::string::npos) << error;
    }
  }
}

}  // namespace
}  // namespace tessaly::testing
