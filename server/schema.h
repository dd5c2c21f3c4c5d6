#pragma once
// The SQL texts built into the server: each backend's schema, written in its own dialect, and
// the files of server/migrations. A script is handed whole to its database, which reads its
// statements, quotes and comments by its own rules (Connection::executeScript).
#include <span>

namespace tessaly::server {

enum class Dialect { MariaDb, Sqlite };

// server/schema.sql for MariaDB, server/schema.sqlite.sql for SQLite: the tables as the newest
// migration leaves them.
const char* schemaText(Dialect dialect);

struct SqlFile {
  const char* name;  // the file's name in server/migrations, e.g. "0003_transfer_codes.sql"
  const char* text;
};
std::span<const SqlFile> migrationFiles();

}  // namespace tessaly::server
