#include "server/mariadb_database.h"

#include <mariadb/errmsg.h>
#include <mariadb/mysql.h>
#include <mariadb/mysqld_error.h>

#include <algorithm>
#include <array>
#include <map>
#include <mutex>

#include "server/server_log.h"

namespace tessaly::server {

namespace {

bool isText(enum_field_types type) {
  switch (type) {
    case MYSQL_TYPE_VARCHAR:
    case MYSQL_TYPE_VAR_STRING:
    case MYSQL_TYPE_STRING:
    case MYSQL_TYPE_TINY_BLOB:
    case MYSQL_TYPE_MEDIUM_BLOB:
    case MYSQL_TYPE_LONG_BLOB:
    case MYSQL_TYPE_BLOB:
    case MYSQL_TYPE_JSON: return true;
    default: return false;
  }
}

// A cluster node that is up but not part of the cluster, or not caught up with it.
struct NodeNotReady : DatabaseError {
  using DatabaseError::DatabaseError;
};

class MariaDbConnection final : public Connection {
 public:
  // `wantSynced`: on a cluster node, only while it is caught up with the others (there are other
  // nodes to go to); otherwise while it takes statements at all.
  MariaDbConnection(const MariaDbLogin& login, const MariaDbNode& node, bool wantSynced) {
    static std::once_flag libraryReady;
    std::call_once(libraryReady, [] { mysql_library_init(0, nullptr, nullptr); });
    db_ = mysql_init(nullptr);
    if (!db_) throw DatabaseError("out of memory");
    mysql_options(db_, MYSQL_SET_CHARSET_NAME, "utf8mb4");
    mysql_options(db_, MYSQL_OPT_CONNECT_TIMEOUT, &login.connectTimeoutSeconds);
    mysql_options(db_, MYSQL_OPT_READ_TIMEOUT, &login.readTimeoutSeconds);
    mysql_options(db_, MYSQL_OPT_WRITE_TIMEOUT, &login.readTimeoutSeconds);
    // Matched rather than changed rows, as SQLite counts them: an update that sets the values a
    // row already holds still found its row.
    if (!mysql_real_connect(db_, node.host.c_str(), login.user.c_str(), login.password.c_str(), login.database.c_str(),
                            node.port, node.socket.empty() ? nullptr : node.socket.c_str(), CLIENT_FOUND_ROWS)) {
      const std::string why = mysql_error(db_);
      mysql_close(db_);
      throw DatabaseError("cannot connect to MariaDB: " + why);
    }
    try {
      // The statements touch a row each; reads inside a write (the client's own ranking rebuild)
      // then read a snapshot instead of locking every player's row against the game's updates.
      execute("SET SESSION TRANSACTION ISOLATION LEVEL READ COMMITTED");
      joinCluster(wantSynced);
    } catch (...) {
      mysql_close(db_);
      throw;
    }
  }

  ~MariaDbConnection() override {
    for (auto& [sql, statement] : prepared_) mysql_stmt_close(statement);
    mysql_close(db_);
  }

  ResultRows run(const std::string& sql, const std::vector<BoundValue>& values) override {
    MYSQL_STMT* statement = prepare(sql);
    std::vector<MYSQL_BIND> params(values.size());
    std::vector<unsigned long> lengths(values.size());
    for (std::size_t i = 0; i < values.size(); ++i) {
      MYSQL_BIND& b = params[i];
      if (const auto* text = std::get_if<std::string>(&values[i])) {
        b.buffer_type = MYSQL_TYPE_STRING;
        b.buffer = const_cast<char*>(text->data());
        lengths[i] = static_cast<unsigned long>(text->size());
        b.buffer_length = lengths[i];
        b.length = &lengths[i];
      } else if (const auto* number = std::get_if<std::int64_t>(&values[i])) {
        b.buffer_type = MYSQL_TYPE_LONGLONG;
        b.buffer = const_cast<std::int64_t*>(number);
      } else {
        b.buffer_type = MYSQL_TYPE_NULL;
      }
    }
    if (!params.empty() && mysql_stmt_bind_param(statement, params.data())) fail(statement, false);
    if (mysql_stmt_execute(statement)) fail(statement, true);
    ResultRows out;
    MYSQL_RES* meta = mysql_stmt_result_metadata(statement);
    if (!meta) {
      out.changed = mysql_stmt_affected_rows(statement);
      return out;
    }
    out.reading = true;
    const unsigned columns = mysql_num_fields(meta);
    // Every column arrives as text, converted by the client library. Numbers, dates and times
    // fit a small buffer; a text's length is learnt first, then the text fetched whole.
    std::vector<MYSQL_BIND> cells(columns);
    std::vector<unsigned long> cellLengths(columns);
    std::vector<my_bool> nulls(columns), errors(columns);
    std::vector<std::array<char, 64>> small(columns);
    for (unsigned c = 0; c < columns; ++c) {
      const MYSQL_FIELD* field = mysql_fetch_field_direct(meta, c);
      out.columns.emplace_back(field->name, field->name_length);
      cells[c].buffer_type = MYSQL_TYPE_STRING;
      cells[c].length = &cellLengths[c];
      cells[c].is_null = &nulls[c];
      cells[c].error = &errors[c];
      if (!isText(field->type)) {
        cells[c].buffer = small[c].data();
        cells[c].buffer_length = small[c].size();
      }
    }
    mysql_free_result(meta);
    if (mysql_stmt_bind_result(statement, cells.data())) fail(statement, true);
    for (;;) {
      const int fetched = mysql_stmt_fetch(statement);
      if (fetched == MYSQL_NO_DATA) break;
      if (fetched == 1) fail(statement, true);
      std::vector<Cell> row(columns);
      for (unsigned c = 0; c < columns; ++c) {
        if (nulls[c]) continue;
        if (cells[c].buffer) {
          row[c] = std::string(small[c].data(), std::min<std::size_t>(cellLengths[c], small[c].size()));
          continue;
        }
        std::string value(cellLengths[c], '\0');
        if (cellLengths[c] > 0) {
          MYSQL_BIND one{};
          one.buffer_type = MYSQL_TYPE_STRING;
          one.buffer = value.data();
          one.buffer_length = cellLengths[c];
          if (mysql_stmt_fetch_column(statement, &one, c, 0)) fail(statement, true);
        }
        row[c] = std::move(value);
      }
      out.rows.push_back(std::move(row));
    }
    mysql_stmt_free_result(statement);
    return out;
  }

  void execute(const std::string& sql) override {
    if (mysql_real_query(db_, sql.data(), static_cast<unsigned long>(sql.size()))) raise("");
    if (MYSQL_RES* result = mysql_store_result(db_)) mysql_free_result(result);
  }

  // MariaDB's multi-statement execution, switched on for this script alone: the server reads
  // the statements (and their quotes and comments) itself and answers each in turn, stopping at
  // the first that fails.
  void executeScript(const std::string& sql) override {
    if (mysql_set_server_option(db_, MYSQL_OPTION_MULTI_STATEMENTS_ON)) raise("cannot run a script: ");
    struct SingleAgain {
      MYSQL* db;
      ~SingleAgain() { mysql_set_server_option(db, MYSQL_OPTION_MULTI_STATEMENTS_OFF); }
    } singleAgain{db_};
    int number = 1;
    if (mysql_real_query(db_, sql.data(), static_cast<unsigned long>(sql.size()))) raise(statementLabel(number));
    for (;;) {
      if (MYSQL_RES* result = mysql_store_result(db_)) {
        mysql_free_result(result);
      } else if (mysql_field_count(db_) != 0) {
        raise(statementLabel(number));
      }
      const int next = mysql_next_result(db_);
      if (next < 0) return;  // every statement answered
      ++number;
      if (next > 0) raise(statementLabel(number));
    }
  }

  void begin() override {
    execute("START TRANSACTION");
    inTransaction_ = true;
  }
  void commit() override {
    inTransaction_ = false;
    execute("COMMIT");
  }
  void rollback() override {
    inTransaction_ = false;
    mysql_rollback(db_);
  }

  Dialect dialect() const override { return Dialect::MariaDb; }
  bool alive() override { return mysql_ping(db_) == 0; }

 private:
  // On a Galera node: its state, then causal reads, updates and deletes for this session.
  void joinCluster(bool wantSynced) {
    if (variable("SHOW VARIABLES LIKE 'wsrep_on'") != "ON") return;
    const std::string state = variable("SHOW STATUS LIKE 'wsrep_local_state_comment'");
    const bool usable = state == "Synced" || (!wantSynced && variable("SHOW STATUS LIKE 'wsrep_ready'") == "ON");
    if (!usable) throw NodeNotReady("the cluster node is " + (state.empty() ? "not ready" : state));
    execute("SET SESSION wsrep_sync_wait = 3");
  }

  // The value column of a SHOW … LIKE of one variable; empty when there is none.
  std::string variable(const std::string& sql) {
    if (mysql_real_query(db_, sql.data(), static_cast<unsigned long>(sql.size())))
      throw DatabaseError(mysql_error(db_));
    MYSQL_RES* result = mysql_store_result(db_);
    if (!result) throw DatabaseError(mysql_error(db_));
    MYSQL_ROW row = mysql_fetch_row(result);
    std::string value = row && mysql_num_fields(result) > 1 && row[1] ? row[1] : "";
    mysql_free_result(result);
    return value;
  }

  // The connection's last error, as the kind of DatabaseError it is, its message after `context`.
  [[noreturn]] void raise(const std::string& context) {
    const unsigned code = mysql_errno(db_);
    const std::string why = context + mysql_error(db_);
    if (isLost(code)) throw ConnectionLost(why, code != CR_SERVER_GONE_ERROR);
    if (code == ER_UNKNOWN_COM_ERROR) throw ConnectionLost(why, false);
    if (code == ER_LOCK_DEADLOCK) throw WriteConflict(why);
    throw DatabaseError(why);
  }
  static std::string statementLabel(int number) { return "statement " + std::to_string(number) + ": "; }

  // A lost connection is thrown as such; `sent` tells whether the statement may have reached
  // the server before the connection went. A cluster node that left the cluster refuses
  // statements unrun (ER_UNKNOWN_COM_ERROR): that counts as lost, so another node is tried.
  [[noreturn]] void fail(MYSQL_STMT* statement, bool sent) {
    // Some failures (a transaction undone by the cluster while its rows arrive) are told on the
    // connection rather than on the statement.
    const bool onStatement = mysql_stmt_errno(statement) != 0;
    const unsigned code = onStatement ? mysql_stmt_errno(statement) : mysql_errno(db_);
    const std::string why = onStatement ? mysql_stmt_error(statement) : mysql_error(db_);
    if (isLost(code)) throw ConnectionLost(why, sent && code != CR_SERVER_GONE_ERROR);
    mysql_stmt_reset(statement);
    if (code == ER_UNKNOWN_COM_ERROR) throw ConnectionLost(why, false);
    if (code == ER_LOCK_DEADLOCK) throw WriteConflict(why);
    // A transaction of several statements that empties a table and fills it again (the client's
    // own ranking) reads committed rows: another session's, or another node's, rows committed
    // between its delete and its insert meet it as a duplicate key. Nothing of it stays once it is
    // undone, so it runs again, as after a deadlock.
    if (code == ER_DUP_ENTRY && inTransaction_) throw WriteConflict(why);
    throw DatabaseError(why);
  }

  static bool isLost(unsigned code) {
    return code == CR_SERVER_GONE_ERROR || code == CR_SERVER_LOST || code == CR_CONNECTION_ERROR ||
           code == CR_CONN_HOST_ERROR || code == ER_CONNECTION_KILLED;
  }

  MYSQL_STMT* prepare(const std::string& sql) {
    if (const auto found = prepared_.find(sql); found != prepared_.end()) return found->second;
    MYSQL_STMT* statement = mysql_stmt_init(db_);
    if (!statement) throw DatabaseError("out of memory");
    if (mysql_stmt_prepare(statement, sql.data(), static_cast<unsigned long>(sql.size()))) {
      const std::string why = mysql_stmt_error(statement);
      const unsigned code = mysql_stmt_errno(statement);
      mysql_stmt_close(statement);
      if (code == ER_PARSE_ERROR) throw PrepareError("cannot prepare: " + why);
      if (isLost(code)) throw ConnectionLost("cannot prepare: " + why, false);
      // A cluster undoes a transaction for another node's write between its statements; the
      // next one to be prepared is the first to hear of it.
      if (code == ER_LOCK_DEADLOCK) throw WriteConflict("cannot prepare: " + why);
      throw DatabaseError("cannot prepare: " + why);
    }
    prepared_.emplace(sql, statement);
    return statement;
  }

  MYSQL* db_ = nullptr;
  bool inTransaction_ = false;
  std::map<std::string, MYSQL_STMT*> prepared_;
};

}  // namespace

MariaDbDatabase::MariaDbDatabase(MariaDbLogin login) : login_(std::move(login)) {}

std::unique_ptr<Connection> MariaDbDatabase::connect() {
  if (login_.nodes.empty()) {
    return std::make_unique<MariaDbConnection>(login_, MariaDbNode{login_.host, login_.port, login_.socket}, false);
  }
  // The node that answered last, then the others in turn. A node that is up but not caught up
  // with the cluster is taken only when no node is synced.
  const std::size_t first = currentNode_.load(), count = login_.nodes.size();
  std::string why;
  std::vector<std::size_t> notSynced;
  const auto tryNode = [&](std::size_t index, bool wantSynced) -> std::unique_ptr<Connection> {
    try {
      auto connection = std::make_unique<MariaDbConnection>(login_, login_.nodes[index], wantSynced);
      if (currentNode_.exchange(index) != index) logLine("database: now on node " + std::to_string(index + 1));
      return connection;
    } catch (const NodeNotReady& e) {
      notSynced.push_back(index);
      why += "; node " + std::to_string(index + 1) + ": " + e.what();
    } catch (const DatabaseError& e) {
      why += "; node " + std::to_string(index + 1) + ": " + e.what();
    }
    return nullptr;
  };
  for (std::size_t k = 0; k < count; ++k) {
    if (auto connection = tryNode((first + k) % count, count > 1)) return connection;
  }
  for (const std::size_t index : std::vector<std::size_t>(notSynced)) {
    if (auto connection = tryNode(index, false)) return connection;
  }
  throw DatabaseError("no database node answers" + why);
}

std::optional<MariaDbNode> parseMariaDbNode(const std::string& text, std::string& error) {
  MariaDbNode node;
  if (text.starts_with('/')) {
    node.socket = text;
    return node;
  }
  std::string host = text, port;
  if (text.starts_with('[')) {
    const auto close = text.find(']');
    if (close == std::string::npos || (close + 1 < text.size() && text[close + 1] != ':')) {
      return error = "a database node is host:port or a socket path, not " + text, std::nullopt;
    }
    host = text.substr(1, close - 1);
    if (close + 1 < text.size()) port = text.substr(close + 2);
  } else if (const auto colon = text.find(':'); colon != std::string::npos) {
    host = text.substr(0, colon);
    port = text.substr(colon + 1);
  }
  if (host.empty() || host.find_first_of(" /") != std::string::npos) {
    return error = "a database node is host:port or a socket path, not " + text, std::nullopt;
  }
  node.host = host;
  if (!port.empty() || text.ends_with(':')) {
    const bool digits = !port.empty() && port.size() <= 5 && port.find_first_not_of("0123456789") == std::string::npos;
    const unsigned long number = digits ? std::stoul(port) : 0;
    if (number < 1 || number > 65535)
      return error = "the port of database node " + text + " is 1 to 65535", std::nullopt;
    node.port = static_cast<unsigned>(number);
  }
  return node;
}

}  // namespace tessaly::server
