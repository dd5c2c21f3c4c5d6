// What the gateway does when the database undoes a statement for a write conflict, or when a
// database server (a cluster node) goes away under its pooled connections: SQLite with faults
// put in between, so the rules are checked without a cluster.
#include <gtest/gtest.h>

#include <atomic>
#include <nlohmann/json.hpp>
#include <thread>

#include "server/gateway.h"
#include "server/geo_locator.h"
#include "server/sqlite_database.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

// SQLite, with two kinds of faults: the next `conflicts` updates of players are undone as a
// cluster undoes a write certified second; and after `restart()` every connection made before
// breaks at its next statement, before the statement reaches the database.
class FaultyDatabase final : public server::Database {
 public:
  explicit FaultyDatabase(const std::filesystem::path& file) : inner_(file, 10000) { inner_.createSchema(); }

  std::unique_ptr<server::Connection> connect() override {
    ++connects;
    return std::make_unique<FaultyConnection>(*this, inner_.connect());
  }
  void createSchema() override {}
  const char* name() const override { return "faulty SQLite"; }
  void restart() { ++generation_; }

  int conflicts = 0;
  std::atomic<int> connects{0};
  std::chrono::milliseconds delay{0};  // before each statement, so that requests overlap

 private:
  class FaultyConnection final : public server::Connection {
   public:
    FaultyConnection(FaultyDatabase& db, std::unique_ptr<server::Connection> inner)
        : db_(db), inner_(std::move(inner)), generation_(db.generation_) {}
    server::ResultRows run(const std::string& sql, const std::vector<server::BoundValue>& values) override {
      if (generation_ != db_.generation_) throw server::ConnectionLost("the server went away", false);
      std::this_thread::sleep_for(db_.delay);
      if (sql.starts_with("UPDATE players") && db_.conflicts > 0) {
        --db_.conflicts;
        throw server::WriteConflict("Deadlock found when trying to get lock; try restarting transaction");
      }
      return inner_->run(sql, values);
    }
    void execute(const std::string& sql) override { inner_->execute(sql); }
    void executeScript(const std::string& sql) override { inner_->executeScript(sql); }
    void begin() override { inner_->begin(); }
    void rollback() override { inner_->rollback(); }
    server::Dialect dialect() const override { return inner_->dialect(); }

   private:
    FaultyDatabase& db_;
    std::unique_ptr<server::Connection> inner_;
    int generation_;
  };

  server::SqliteDatabase inner_;
  int generation_ = 0;
};

class StatementRetry : public ::testing::Test {
 protected:
  json send(const std::string& statement) {
    return json::parse(gateway_.accessDatabase(statement, std::to_string((statement.size() + 2) * 7), "test"));
  }
  json setPage(int page) { return send("UPDATE players SET page='" + std::to_string(page) + "' WHERE deviceID='d1'"); }
  // Read past the faults, straight from the file.
  std::string page() {
    auto db = server::SqliteDatabase(folder_.path() / "tessaly.sqlite", 10000).connect();
    return db->run("SELECT page FROM players WHERE deviceID = 'd1'", {}).rows.at(0).at(0).value_or("");
  }

  TempFolder folder_;
  FaultyDatabase database_{folder_.path() / "tessaly.sqlite"};
  server::GeoLocator geo_;
  server::Gateway gateway_{server::GatewaySettings{7, "whereAmI"}, database_, geo_};
};

TEST_F(StatementRetry, AStatementUndoneForAConflictRunsAgainUntilItsLastTry) {
  ASSERT_EQ(send("INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ('d1', 0, '1')")["success"],
            true);
  struct Case {
    int conflicts;
    bool answered;
  } cases[] = {{1, true}, {server::kConflictAttempts - 1, true}, {server::kConflictAttempts, false}};
  for (const auto& c : cases) {
    database_.conflicts = c.conflicts;
    const json answer = setPage(c.conflicts);
    EXPECT_EQ(answer["success"], c.answered) << c.conflicts << " conflicts: " << answer.dump();
    EXPECT_EQ(page() == std::to_string(c.conflicts), c.answered) << c.conflicts << " conflicts";
  }
  // Every re-run counted: one, then all but the last try twice.
  EXPECT_EQ(gateway_.counters().writeConflicts, 1u + 2u * (server::kConflictAttempts - 1));
}

TEST_F(StatementRetry, AfterTheServerWentAwayNoPooledConnectionFailsARequest) {
  ASSERT_EQ(send("INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ('d1', 0, '1')")["success"],
            true);
  // Several connections in the pool, as busy workers leave them.
  database_.delay = std::chrono::milliseconds(50);
  std::vector<std::thread> busy;
  for (int i = 0; i < 4; ++i) busy.emplace_back([&] { setPage(1); });
  for (auto& t : busy) t.join();
  database_.delay = {};
  ASSERT_GE(database_.connects, 4);
  database_.restart();
  const int before = database_.connects;
  for (int k = 0; k < 4; ++k) EXPECT_EQ(setPage(10 + k)["success"], true) << "request " << k;
  EXPECT_EQ(page(), "13");
  EXPECT_EQ(database_.connects - before, 1) << "one new connection, not one broken one per request";
}

}  // namespace
}  // namespace tessaly::testing
