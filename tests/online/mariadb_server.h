#pragma once
// A throw-away MariaDB server for the tests: its own data folder under /tmp, reached only
// through a unix socket, removed when the object goes. The client library is loaded at run
// time (libmariadb.so.3), so the build links nothing for it.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly::testing {

using Cell = std::optional<std::string>;  // none for SQL NULL
using Row = std::vector<Cell>;

struct ResultSet {
  std::vector<std::string> columns;  // empty for a statement that returns no rows
  std::vector<Row> rows;
  std::uint64_t affectedRows = 0;
};

struct QueryOutcome {
  std::vector<ResultSet> sets;  // one per statement of the text, until the first error
  std::string error;            // the server's message, empty when every statement ran
};

class MariaDbServer {
 public:
  // Starts the server and creates the database `tessaly` (utf8mb4); on failure `problem()`
  // says why and nothing else works.
  MariaDbServer();
  ~MariaDbServer();
  MariaDbServer(const MariaDbServer&) = delete;
  MariaDbServer& operator=(const MariaDbServer&) = delete;

  const std::string& problem() const { return problem_; }
  // True when the failure was the server not starting (as opposed to a fault of ours).
  bool couldNotStart() const { return couldNotStart_; }
  // The unix socket the server listens on (it takes no network connections).
  const std::string& socket() const { return socket_; }

  // Runs the text exactly as given (several statements separated by ";" included).
  QueryOutcome run(std::string_view text);
  // The rows of one reading statement; fails the test on an error.
  std::vector<Row> rows(std::string_view text);
  // The single value of a one-row, one-column read.
  Cell value(std::string_view text);
  // MariaDB's own escaping (mysql_real_escape_string) for comparison.
  std::string serverEscape(std::string_view text);

 private:
  struct Library;
  bool start();
  void stop();

  std::string folder_, socket_, problem_;
  bool couldNotStart_ = false;
  int pid_ = -1;
  std::unique_ptr<Library> lib_;
  void* connection_ = nullptr;
};

}  // namespace tessaly::testing
