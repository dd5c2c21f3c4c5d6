#pragma once
// The server's storage: SQLite in a file of the data folder, or a MariaDB/MySQL server. Both
// run only statements the server itself wrote (the prepared forms of statement_forms.h, the
// schema and the ranking refresh), with every outside value bound as a parameter.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "server/schema.h"
#include "server/statement_forms.h"

namespace tessaly::server {

using Cell = std::optional<std::string>;  // none for SQL NULL; otherwise the value as text

struct ResultRows {
  bool reading = false;              // the statement returns rows (even none)
  std::vector<std::string> columns;  // reading: the column names
  std::vector<std::vector<Cell>> rows;
  std::uint64_t changed = 0;  // changing: the rows it matched
};

struct DatabaseError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// The connection broke (the database restarted or went away). `mayHaveRun` is false when the
// statement cannot have reached the database, so running it again cannot run it twice.
struct ConnectionLost : DatabaseError {
  ConnectionLost(const std::string& why, bool ran) : DatabaseError(why), mayHaveRun(ran) {}
  bool mayHaveRun;
};
// The database undid the statement (and its transaction) for another writer's: a deadlock, or
// on a cluster a write certified first on another node. Nothing of it stays, so it may run again.
struct WriteConflict : DatabaseError {
  using DatabaseError::DatabaseError;
};
// The database takes the statement for no statement at all: a form made of optional parts the
// client never puts together (both or neither of two alternatives).
struct PrepareError : DatabaseError {
  using DatabaseError::DatabaseError;
};

// One connection, used by one thread at a time. Statements are prepared once per connection.
class Connection {
 public:
  virtual ~Connection() = default;
  virtual ResultRows run(const std::string& sql, const std::vector<BoundValue>& values) = 0;
  // A statement without parameters, written by the server (schema, transactions, refresh).
  virtual void execute(const std::string& sql) = 0;
  // A script of several statements written by the server (the schema, a migration), read by the
  // database's own parser, so a ';' or '--' inside a quoted text is part of that text. Stops at
  // the first statement that fails, with an error naming it; inside a transaction (begin) the
  // caller's rollback undoes what ran before.
  virtual void executeScript(const std::string& sql) = 0;
  virtual void begin() = 0;
  virtual void commit() { execute("COMMIT"); }
  virtual void rollback() = 0;
  virtual Dialect dialect() const = 0;
  // Whether the connection still reaches its database (a round trip for a server).
  virtual bool alive() { return true; }
};

class Database {
 public:
  virtual ~Database() = default;
  // A new connection; throws DatabaseError when the database cannot be reached.
  virtual std::unique_ptr<Connection> connect() = 0;
  // Creates the schema in an empty database, or applies the migrations it does not have yet
  // (schema_migrations.h); throws SchemaError when it cannot, leaving the recorded version as it was.
  virtual void createSchema();
  virtual const char* name() const = 0;
};

// Connections kept for reuse; a connection that failed is dropped rather than given back, and
// one that lay idle for a while is checked before it is used again.
class ConnectionPool {
 public:
  explicit ConnectionPool(Database& database) : database_(database) {}

  class Lease {
   public:
    Lease(ConnectionPool& pool, std::unique_ptr<Connection> c) : pool_(pool), connection_(std::move(c)) {}
    ~Lease();
    Lease(const Lease&) = delete;
    Lease& operator=(const Lease&) = delete;
    Connection& operator*() { return *connection_; }
    Connection* operator->() { return connection_.get(); }
    void discard() { connection_.reset(); }

   private:
    ConnectionPool& pool_;
    std::unique_ptr<Connection> connection_;
  };

  Lease lease();
  // Closes every idle connection: one broke, so the others made to the same database server
  // most likely did too (it restarted, or a cluster node went away), and the next lease
  // connects anew instead of meeting them one request at a time.
  void dropIdle();

 private:
  struct Idle {
    std::unique_ptr<Connection> connection;
    std::chrono::steady_clock::time_point since;
  };
  Database& database_;
  std::mutex mutex_;
  std::vector<Idle> idle_;
};

// The ranking every refresh writes, as (id, rank) rows: players with an e-mail address, by
// level, then accuracy, ranks from 1 in this order; equal players keep the order of their ids,
// so a refresh changes nothing that did not change.
inline constexpr const char* kRankingOrder =
    "SELECT id, ROW_NUMBER() OVER (ORDER BY level DESC, accuracy DESC, id) FROM players WHERE email <> ''";

}  // namespace tessaly::server
