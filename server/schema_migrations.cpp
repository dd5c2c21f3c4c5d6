/*
 * Decides which migrations a database has, runs those it lacks and refuses a database that does
 * not fit the program. migrationsFor turns the built-in files into a list in version order;
 * migrateSchema first settles the record in one transaction, creating the schema or recording what
 * an older database already holds, and then runs each missing migration in a transaction of its
 * own. checkSchema makes the same comparison without writing. Database::createSchema ties this
 * together for a start and logs the outcome. The list of known migrations must be in ascending
 * order, as migrationsFor returns it.
 */
#include "server/schema_migrations.h"

#include <algorithm>
#include <ctime>
#include <map>
#include <regex>
#include <set>

#include "server/server_log.h"

namespace tessaly::server {

namespace {

// Used to look the table up; the SQL statements below spell the name out themselves, so a change
// here has to be made there too.
constexpr const char* kRecordTable = "schema_migrations";

// The migrations of the schema the servers made before the database kept a record, with what
// each made: a database without the record has a migration when it holds all of it. Migrations
// written since are recorded by whoever runs them, so this list stays as it is.
struct MadeBeforeTheRecord {
  int version;
  std::vector<std::string> objects;  // as schemaObjects names them
};
// Version 4 has no entry, so on a database without the record a known migration 4 counts as
// missing and is run. An entry with a column matches on its type as well:
// purchases.howManyPurchased with an integer type does not count as migration 5.
const std::vector<MadeBeforeTheRecord> kMadeBeforeTheRecord = {
    {1, {"player_secrets", "sortedplayers_cron_spare", "server_leases"}},
    {2, {"verse_progress_once"}},
    {3, {"transfer_codes", "transfer_attempts", "moved_secrets"}},
    {5, {"purchases.howManyPurchased varchar"}},
};

// The database's tables and indexes by name, and its columns as "table.column type" (the type's
// name alone, in small letters: "varchar").
std::set<std::string> schemaObjects(Connection& connection) {
  const bool sqlite = connection.dialect() == Dialect::Sqlite;
  const char* names = sqlite ? "SELECT name FROM sqlite_master WHERE type IN ('table', 'index')"
                             : "SELECT table_name FROM information_schema.tables WHERE table_schema = DATABASE() UNION "
                               "SELECT index_name FROM information_schema.statistics WHERE table_schema = DATABASE()";
  // SQLite keeps the type as declared, so it is cut at the first parenthesis: "VARCHAR(255)"
  // becomes "varchar". The parenthesis appended inside instr makes a type without one, such as
  // "INTEGER", come through whole. MariaDB's data_type already leaves the length out.
  const char* columns =
      sqlite ? "SELECT t.name || '.' || c.name || ' ' || lower(substr(c.type, 1, instr(c.type || '(', '(') - 1)) "
               "FROM sqlite_master AS t JOIN pragma_table_info(t.name) AS c WHERE t.type = 'table'"
             : "SELECT CONCAT(table_name, '.', column_name, ' ', LOWER(data_type)) FROM information_schema.columns "
               "WHERE table_schema = DATABASE()";
  std::set<std::string> objects;
  for (const char* sql : {names, columns}) {
    for (const auto& row : connection.run(sql, {}).rows) {
      if (row.at(0)) objects.insert(*row.at(0));
    }
  }
  return objects;
}

// version → name, as recorded.
std::map<int, std::string> recordedMigrations(Connection& connection) {
  std::map<int, std::string> recorded;
  for (const auto& row : connection.run("SELECT version, name FROM schema_migrations", {}).rows) {
    // A null version would read as 0, a number migrationsFor refuses to give out, so refuseUnknown
    // stops on it.
    recorded[std::stoi(row.at(0).value_or("0"))] = row.at(1).value_or("");
  }
  return recorded;
}

// What a database without the record has: everything for an empty one is nothing; otherwise the
// migrations whose objects are all there.
std::map<int, std::string> foundMigrations(const std::set<std::string>& objects, const std::vector<Migration>& known) {
  std::map<int, std::string> found;
  for (const auto& made : kMadeBeforeTheRecord) {
    const bool all = std::ranges::all_of(made.objects, [&](const std::string& o) { return objects.contains(o); });
    const auto migration = std::ranges::find(known, made.version, &Migration::version);
    // The name is taken from the program's own list, so refuseUnknown finds these entries in
    // agreement. A version the list does not have is passed over.
    if (all && migration != known.end()) found[made.version] = migration->name;
  }
  return found;
}

// The map is ordered by version, so its last entry is the highest one recorded.
std::string versionText(const std::map<int, std::string>& recorded) {
  return recorded.empty() ? "no migration" : migrationLabel(recorded.rbegin()->first, recorded.rbegin()->second);
}

// A database that records a migration this program does not have was moved on by a newer one
// (or by another line of development): nothing of it is touched.
void refuseUnknown(const std::map<int, std::string>& recorded, const std::vector<Migration>& known) {
  // Looks one way only: a known migration that the database lacks is no error here, but is left to
  // the caller to run or report.
  for (const auto& [version, name] : recorded) {
    const auto ours = std::ranges::find(known, version, &Migration::version);
    if (ours == known.end()) {
      throw SchemaError(
          "the database has migration " + migrationLabel(version, name) +
          ", which this program does not know (it knows up to " +
          (known.empty() ? std::string("none") : migrationLabel(known.back().version, known.back().name)) +
          "): a newer tessaly-server has upgraded it; run that one");
    }
    // The same number under another name is a different change, and going on would take it for
    // ours and skip our own.
    if (ours->name != name) {
      throw SchemaError("the database's migration " + migrationLabel(version, name) + " is not this program's " +
                        migrationLabel(version, ours->name));
    }
  }
}

// Belongs in the transaction of the change it records, so that the two are kept or undone together
// where the database can undo both. The version is the primary key, so recording one twice fails.
void record(Connection& connection, int version, const std::string& name) {
  connection.run("INSERT INTO schema_migrations (version, name, applied_at) VALUES (?, ?, ?)",
                 {std::int64_t{version}, name, static_cast<std::int64_t>(std::time(nullptr))});
}

// A transaction that is undone unless committed.
class Transaction {
 public:
  explicit Transaction(Connection& connection) : connection_(connection) { connection_.begin(); }
  // Runs the rollback when an exception or a continue leaves the scope before commit(). The error
  // must not get out: a destructor that throws ends the program.
  ~Transaction() {
    if (open_) {
      try {
        connection_.rollback();
      } catch (const DatabaseError&) {  // the connection broke: the database undoes it itself
      }
    }
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void commit() {
    open_ = false;
    connection_.commit();
  }

 private:
  Connection& connection_;
  bool open_ = true;
};

}  // namespace

std::string migrationLabel(int version, const std::string& name) {
  std::string number = std::to_string(version);
  // The test also guards the subtraction, which is unsigned: 4 becomes "0004", while 12345 keeps
  // its five digits instead of wrapping round.
  if (number.size() < 4) number.insert(0, 4 - number.size(), '0');
  return name.empty() ? number : number + "_" + name;
}

std::vector<Migration> migrationsFor(Dialect dialect, std::span<const SqlFile> files) {
  // The name part allows no dot, so ".sqlite" can only land in the third group:
  // "0003_transfer_codes.sqlite.sql" gives 0003, transfer_codes and .sqlite.
  static const std::regex kName(R"(([0-9]{4})_([a-z0-9_]+)(\.sqlite)?\.sql)");
  std::map<int, Migration> mariadb, sqlite;
  for (const SqlFile& file : files) {
    std::cmatch parts;
    // The number is read only after the pattern has matched, so it is four digits and cannot
    // overflow. Version 0 is refused too.
    if (!std::regex_match(file.name, parts, kName) || std::stoi(parts[1]) == 0) {
      throw SchemaError(std::string("migration file ") + file.name + " is not named NNNN_what.sql (or .sqlite.sql)");
    }
    Migration migration{std::stoi(parts[1]), parts[2], file.text};
    // One map per form, so a file and its SQLite form may share a number while two files of the
    // same form may not.
    auto& forms = parts[3].matched ? sqlite : mariadb;
    if (const auto [at, added] = forms.emplace(migration.version, migration); !added) {
      throw SchemaError("migration files " + migrationLabel(at->first, at->second.name) + " and " + file.name +
                        " have the same number");
    }
  }
  // Checked for both dialects, so a SQLite form without its base file is found when starting on
  // MariaDB as well.
  for (const auto& [version, form] : sqlite) {
    const auto base = mariadb.find(version);
    if (base == mariadb.end() || base->second.name != form.name) {
      throw SchemaError("migration file " + migrationLabel(version, form.name) + ".sqlite.sql has no " +
                        migrationLabel(version, form.name) + ".sql");
    }
    // Only the script is exchanged; version and name stay, so both backends record the migration
    // alike.
    if (dialect == Dialect::Sqlite) base->second.text = form.text;
  }
  std::vector<Migration> out;
  // The map's order puts the list in ascending versions, which the run order and the "knows up to"
  // message depend on.
  for (auto& [version, migration] : mariadb) out.push_back(std::move(migration));
  return out;
}

std::vector<Migration> knownMigrations(Dialect dialect) { return migrationsFor(dialect, migrationFiles()); }

MigrationOutcome migrateSchema(Connection& connection, const std::vector<Migration>& known, const std::string& schema) {
  MigrationOutcome outcome;
  // SQLite's transaction holds the write lock, so servers starting together on one file take
  // turns, and each sees what the one before it did.
  std::map<int, std::string> recorded;
  {
    Transaction transaction(connection);
    const auto objects = schemaObjects(connection);
    if (!objects.contains(kRecordTable)) {
      // The players table alone decides whether the database counts as empty; other tables do not
      // stop the schema from being created.
      outcome.created = !objects.contains("players");
      const auto found = foundMigrations(objects, known);
      try {
        if (outcome.created) connection.executeScript(schema);
        connection.execute(
            "CREATE TABLE IF NOT EXISTS schema_migrations (version INTEGER PRIMARY KEY, name VARCHAR(255) NOT NULL, "
            "applied_at BIGINT NOT NULL)");
        for (const auto& m : known) {
          // The schema script already contains what the migrations do, so after it every one is
          // recorded and none is run. Otherwise just those found are: a database holding the
          // objects of 1 and 2 but no transfer_codes gets these two recorded, and 3 is run below.
          if (outcome.created || found.contains(m.version)) record(connection, m.version, m.name);
        }
      } catch (const DatabaseError& e) {
        // Leaving by this exception also rolls back the transaction, so no half-made record is
        // committed by it.
        throw SchemaError(
            std::string(outcome.created ? "cannot create the schema: " : "cannot record the migrations: ") + e.what());
      }
      if (!outcome.created) {
        for (const auto& [version, name] : found) outcome.foundApplied.push_back(migrationLabel(version, name));
      }
    }
    // Read back from the table whichever way it came about, so a new record and an old one pass
    // the same check before anything is committed.
    recorded = recordedMigrations(connection);
    refuseUnknown(recorded, known);
    transaction.commit();
  }
  for (const auto& migration : known) {
    if (recorded.contains(migration.version)) continue;
    const std::string label = migrationLabel(migration.version, migration.name);
    // The record is read again inside the transaction, because another server may have run this
    // migration since the last look. The continue then ends a transaction that has written
    // nothing.
    Transaction transaction(connection);
    recorded = recordedMigrations(connection);
    if (recorded.contains(migration.version)) continue;  // another server ran it meanwhile
    try {
      connection.executeScript(migration.text);
      record(connection, migration.version, migration.name);
      transaction.commit();
    } catch (const DatabaseError& e) {
      // The map gets the new version only after the commit, so the message names the last one that
      // succeeded: if 3 went through and 4 fails, the database is said to stay at 0003.
      throw SchemaError("migration " + label + " failed, the database stays at " + versionText(recorded) + ": " +
                        e.what());
    }
    recorded[migration.version] = migration.name;
    outcome.applied.push_back(label);
  }
  return outcome;
}

void checkSchema(Connection& connection, const std::vector<Migration>& known) {
  const auto objects = schemaObjects(connection);
  const bool hasRecord = objects.contains(kRecordTable);
  // Without the record table the answer comes from the objects present, as in migrateSchema, but
  // nothing is recorded.
  const auto present = hasRecord ? recordedMigrations(connection) : foundMigrations(objects, known);
  refuseUnknown(present, known);
  std::vector<std::string> missing;
  for (const auto& m : known) {
    if (!present.contains(m.version)) missing.push_back(migrationLabel(m.version, m.name));
  }
  // Without players a list of single migrations would mislead, so one entry replaces it, whatever
  // the record says.
  if (!objects.contains("players")) missing.assign(1, "the whole schema");
  if (missing.empty()) return;
  std::string list;
  for (const auto& m : missing) list += (list.empty() ? "" : ", ") + m;
  throw SchemaError("the database lacks " + list + ": run tessaly-server --migrate with a login that may change " +
                    "the schema, or start with createSchema=true");
}

// Works on a connection of its own and takes the dialect from it, so the migrations and the schema
// script match the database. A SchemaError goes on to the caller, and the lines below are logged
// only when the whole run succeeded.
void Database::createSchema() {
  auto connection = connect();
  const Dialect dialect = connection->dialect();
  const auto outcome = migrateSchema(*connection, knownMigrations(dialect), schemaText(dialect));
  if (outcome.created) logLine("database: created the schema");
  if (!outcome.foundApplied.empty()) {
    std::string list;
    for (const auto& m : outcome.foundApplied) list += " " + m;
    logLine("database: recorded the migrations it already had:" + list);
  }
  for (const auto& m : outcome.applied) logLine("database: applied migration " + m);
}

}  // namespace tessaly::server
