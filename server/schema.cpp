/*
 * Cuts SQL text into single statements by plain text search, first dropping comments and then
 * splitting at semicolons, so neither "--" nor ";" may stand inside a quoted literal.
 */
#include "server/schema.h"

#include <sstream>

namespace tessaly::server {

namespace {

// Goes on after the inserted text, so a replacement that contains `from` is not matched again;
// `from` must not be empty.
void replaceAll(std::string& text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
}

}  // namespace

std::vector<std::string> schemaStatements(Dialect dialect) { return sqlStatements(kSchemaSql, dialect); }

std::vector<std::string> sqlStatements(const std::string& sql, Dialect dialect) {
  std::string text;
  std::istringstream lines(sql);
  for (std::string line; std::getline(lines, line);) {
    if (const auto comment = line.find("--"); comment != std::string::npos) line.erase(comment);
    text += line + "\n";
  }
  std::vector<std::string> statements;
  std::size_t from = 0;
  // Text after the last semicolon is dropped, so the final statement needs one too.
  for (std::size_t end = text.find(';'); end != std::string::npos; from = end + 1, end = text.find(';', from)) {
    std::string statement = text.substr(from, end - from);
    const auto first = statement.find_first_not_of(" \n");
    if (first == std::string::npos) continue;
    statement.erase(0, first);
    if (dialect == Dialect::Sqlite) {
      replaceAll(statement, " AUTO_INCREMENT", "");
      // Drops the table options: ") ENGINE=InnoDB" becomes ")".
      const auto close = statement.rfind(')');
      if (statement.starts_with("CREATE TABLE") && close != std::string::npos) statement.erase(close + 1);
    }
    statements.push_back(statement);
  }
  return statements;
}

}  // namespace tessaly::server
