#pragma once
// Versioned migrations. Each file of server/migrations is one change of the schema, named
// NNNN_what.sql: its number is its version, and the files run in the order of their numbers.
// A file is written for MariaDB and runs on SQLite too, unless NNNN_what.sqlite.sql beside it
// holds SQLite's own form of the same change. The database records each migration it has in
// schema_migrations (version, name, applied_at), so a start applies only those it lacks.
#include <string>
#include <vector>

#include "server/database.h"
#include "server/schema.h"

namespace tessaly::server {

// The schema cannot be brought to what this program needs: a migration failed, the database is
// newer than the program, or (not allowed to change it) it lacks migrations.
struct SchemaError : DatabaseError {
  using DatabaseError::DatabaseError;
};

struct Migration {
  int version = 0;
  std::string name;  // the file's name without the number and ".sql": "transfer_codes"
  std::string text;  // the script, in the dialect's own form
  bool operator==(const Migration&) const = default;
};

// The migrations of `files` for `dialect`, by version; throws SchemaError naming the file when
// a name is not NNNN_what[.sqlite].sql, two files share a version, or a SQLite form has no
// MariaDB file.
std::vector<Migration> migrationsFor(Dialect dialect, std::span<const SqlFile> files);
// Those built into the program.
std::vector<Migration> knownMigrations(Dialect dialect);

struct MigrationOutcome {
  bool created = false;                   // the database was empty and got the whole schema
  std::vector<std::string> applied;       // migrations run, as "0004_what"
  std::vector<std::string> foundApplied;  // migrations a database older than the record already had
};

// Brings the database to `known`: an empty one gets `schema` and every migration recorded; one
// made before the record was kept has the migrations it holds (seen from its tables) recorded
// without running them again; then each missing migration runs in order, in a transaction with
// its record, and stops the whole at the first that fails (SchemaError, the version as it was;
// MariaDB commits a table's creation or change at once, so those of the failed file stay).
// A database that records a version the program does not know is refused and left alone.
MigrationOutcome migrateSchema(Connection& connection, const std::vector<Migration>& known, const std::string& schema);
// For a server that may not change the schema: throws SchemaError unless the database has
// every migration of `known` and no other.
void checkSchema(Connection& connection, const std::vector<Migration>& known);

// "0004_what"
std::string migrationLabel(int version, const std::string& name);

}  // namespace tessaly::server
