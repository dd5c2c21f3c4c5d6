#pragma once
// The tables of server/schema.sql, as each database takes them.
#include <string>
#include <vector>

namespace tessaly::server {

extern const char* const kSchemaSql;  // server/schema.sql, made part of the program at build time

enum class Dialect { MariaDb, Sqlite };

// The schema's statements, one by one, without comments; for SQLite without MariaDB's
// AUTO_INCREMENT (an INTEGER PRIMARY KEY numbers its rows) and table options.
std::vector<std::string> schemaStatements(Dialect dialect);
// The same for any text in the schema's own form (a migration).
std::vector<std::string> sqlStatements(const std::string& text, Dialect dialect);

}  // namespace tessaly::server
