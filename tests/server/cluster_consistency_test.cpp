// What one database gave for free, checked on a three-node Galera cluster with a server on
// node 1 and one on node 2 (scripts/cluster): a record made through one server is found and
// updated through the other at once, concurrent writers on both get unique ids and never see a
// write conflict, the ranking is rebuilt once per period by the two servers together, and ranks
// stay unique while both rebuild the client's own ranking at once.
#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "server/galera_cluster.h"
#include "server/mariadb_database.h"
#include "server/running_server.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

constexpr double kRefreshSeconds = 2;

json answerOf(int port, const std::string& statement, const std::vector<std::pair<std::string, std::string>>& h = {}) {
  return json::parse(sendStatement(port, statement, h), nullptr, false);
}

double refreshesBy(int port) {
  httplib::Client client("127.0.0.1", port);
  const auto answer = client.Get("/metrics");
  std::istringstream lines(answer ? answer->body : "");
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("tessaly_ranking_refresh_seconds_count ")) return std::stod(line.substr(line.find(' ')));
  }
  return -1;
}

class ClusterConsistency : public ::testing::Test {
 protected:
  void SetUp() override {
    cluster_ = std::make_unique<GaleraCluster>(
        std::vector<std::string>{"rankingRefreshSeconds=" + std::to_string(kRefreshSeconds), "liveRankingSeconds=0"});
    if (cluster_->unavailable()) GTEST_SKIP() << "no Galera cluster on this machine: " << cluster_->problem();
    ASSERT_TRUE(cluster_->started()) << cluster_->problem();
  }

  int server(int n) const { return cluster_->serverPort(n); }

  void readAfterWriteAcrossServers();
  void uniqueIdsAndNoConflictsForWritersOnBoth();
  void oneRankingRebuildPerPeriod();
  void ranksStayUniqueWithRebuildsOnBoth();
  void aTransactionUndoneBetweenItsStatementsIsAConflict();

  std::unique_ptr<server::Connection> node(int n) {
    server::MariaDbLogin login;
    login.socket = cluster_->socket(n);
    login.user = "root";
    return server::MariaDbDatabase(login).connect();
  }

  std::unique_ptr<GaleraCluster> cluster_;
};

// Each start of a cluster costs seconds and three database servers, so the checks share one.
TEST_F(ClusterConsistency, WhatOneDatabaseGaveHoldsOnTheCluster) {
  readAfterWriteAcrossServers();
  uniqueIdsAndNoConflictsForWritersOnBoth();
  oneRankingRebuildPerPeriod();
  ranksStayUniqueWithRebuildsOnBoth();
  aTransactionUndoneBetweenItsStatementsIsAConflict();
}

void ClusterConsistency::readAfterWriteAcrossServers() {
  SCOPED_TRACE("read after write");
  for (int k = 0; k < 20; ++k) {
    const std::string device = "raw-device-" + std::to_string(k);
    const int made = server(1 + k % 2), other = server(2 - k % 2);
    const json created = answerOf(
        made, "INSERT INTO players (deviceID, emailValidationCode, gameVersion) VALUES ('" + device + "', 0, '1')",
        {{"X-Tessaly-Protocol", "2"}});
    ASSERT_TRUE(created.value("success", false)) << created.dump();
    const std::vector<std::pair<std::string, std::string>> secret{{"X-Tessaly-Protocol", "2"},
                                                                  {"X-Tessaly-Device-Secret", created["deviceSecret"]}};
    const json found = answerOf(other, "SELECT id, email FROM players WHERE deviceID='" + device + "'", secret);
    ASSERT_EQ(found["result"].size(), 2u) << "not found through the other server: " << found.dump();
    const std::string id = found["result"][1][0];
    const json updated =
        answerOf(other, "UPDATE players SET page='" + std::to_string(k) + "' WHERE deviceID='" + device + "'", secret);
    ASSERT_EQ(updated["result"], json::array({1})) << updated.dump();
    const json read = answerOf(made, "SELECT * FROM players WHERE id='" + id + "'", secret);
    const auto& columns = read["result"][0];
    const auto page = std::find(columns.begin(), columns.end(), "page") - columns.begin();
    EXPECT_EQ(read["result"][1][page], std::to_string(k));
  }
}

void ClusterConsistency::uniqueIdsAndNoConflictsForWritersOnBoth() {
  SCOPED_TRACE("unique ids, no conflicts");
  // auto_increment_increment and _offset are Galera's: one step per node, a start of its own.
  std::set<std::string> offsets;
  for (int n = 1; n <= 3; ++n) {
    const auto row = node(n)->run("SELECT @@auto_increment_increment, @@auto_increment_offset", {}).rows.at(0);
    EXPECT_EQ(row.at(0), "3");
    offsets.insert(row.at(1).value_or(""));
  }
  EXPECT_EQ(offsets.size(), 3u);

  node(1)->run("INSERT INTO players (deviceID) VALUES ('shared')", {});
  constexpr int kWriters = 8, kEach = 12;
  std::atomic<int> failures{0};
  std::vector<std::thread> writers;
  for (int w = 0; w < kWriters; ++w) {
    writers.emplace_back([&, w] {
      for (int k = 0; k < kEach; ++k) {
        const std::string device = "many-" + std::to_string(w) + "-" + std::to_string(k);
        failures += !answerOf(server(1 + w % 2),
                              "INSERT INTO players (deviceID, emailValidationCode, gameVersion) "
                              "VALUES ('" +
                                  device + "', 0, '1')")
                         .value("success", false);
        // Everybody on one row from both nodes at once: the conflicts are certified away and
        // run again by the servers.
        failures += !answerOf(server(1 + (w + k) % 2),
                              "UPDATE players SET page='" + std::to_string(w * 100 + k) + "' WHERE deviceID='shared'")
                         .value("success", false);
      }
    });
  }
  for (auto& t : writers) t.join();
  EXPECT_EQ(failures.load(), 0);
  const auto rows =
      node(3)->run("SELECT COUNT(*), COUNT(DISTINCT id) FROM players WHERE deviceID LIKE 'many-%'", {}).rows;
  EXPECT_EQ(rows.at(0).at(0), std::to_string(kWriters * kEach));
  EXPECT_EQ(rows.at(0).at(1), std::to_string(kWriters * kEach));
}

void ClusterConsistency::oneRankingRebuildPerPeriod() {
  SCOPED_TRACE("one ranking rebuild per period");
  node(1)->run("INSERT INTO players (deviceID, email, level) VALUES ('ranked', 'r@x', 3)", {});
  const auto rebuilds = [this] { return refreshesBy(server(1)) + refreshesBy(server(2)); };
  // The lease a rebuild took ends one period after the one before it took.
  const auto leaseEnd = [this] {
    return std::stoll(
        node(1)->run("SELECT expiresAt FROM server_leases WHERE name = 'ranking'", {}).rows.at(0).at(0).value());
  };
  // The count once it has passed `seen`; rebuilds are a period apart, so polling sees each one.
  const auto nextRebuild = [&](double seen) {
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::duration<double>(3 * kRefreshSeconds);
    double count = rebuilds();
    while (count <= seen && std::chrono::steady_clock::now() < giveUp) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      count = rebuilds();
    }
    return count;
  };
  double seen = nextRebuild(rebuilds());  // from just after a rebuild, none half done
  std::int64_t end = leaseEnd();
  for (int period = 1; period <= 3; ++period) {
    const double count = nextRebuild(seen);
    ASSERT_GT(count, seen) << "no rebuild in period " << period;
    EXPECT_EQ(count, seen + 1) << "both servers rebuilt in period " << period;
    EXPECT_EQ(leaseEnd(), end + static_cast<std::int64_t>(kRefreshSeconds)) << "period " << period;
    seen = count;
    end = leaseEnd();
  }
  for (int n = 1; n <= 3; ++n) {
    EXPECT_EQ(node(n)->run("SELECT COUNT(*) FROM sortedplayers_cron", {}).rows.at(0).at(0), "1") << "node " << n;
  }
}

void ClusterConsistency::ranksStayUniqueWithRebuildsOnBoth() {
  SCOPED_TRACE("unique ranks");
  constexpr int kRanked = 30;
  for (int k = 0; k < kRanked; ++k) {
    node(1 + k % 2)->run("INSERT INTO players (deviceID, email, level, accuracy) VALUES (?, 'r@x', ?, ?)",
                         {"ranked-" + std::to_string(k), std::int64_t{k % 7}, std::int64_t{k % 3}});
  }
  const std::string me = *node(3)->run("SELECT MAX(id) FROM players", {}).rows.at(0).at(0);
  // The client's own ranking rebuilds the whole table in one transaction: from the two servers
  // (two nodes) at once they conflict on every row, and the one certified second runs again.
  const std::string liveRanking =
      "DELETE FROM sortedplayers; INSERT INTO sortedplayers (id, `rank`) SELECT id, ROW_NUMBER() OVER (ORDER BY "
      "level DESC, accuracy DESC, id) FROM players WHERE email <> ''; SELECT s.`rank`, p.level, p.accuracy, "
      "p.nickName, p.cityAndState, p.facebook_ID, p.iOSplayerName, CASE WHEN p.deviceID = 'none' THEN p.deviceID "
      "ELSE '' END AS deviceID FROM sortedplayers s JOIN players p ON p.id = s.id WHERE s.`rank` = (SELECT `rank` "
      "FROM sortedplayers WHERE id='" +
      me + "')";
  std::atomic<int> failures{0};
  std::vector<std::thread> rankers;
  for (int r = 0; r < 2; ++r) {
    rankers.emplace_back([&, r] {
      for (int k = 0; k < 6; ++k) {
        const json answer = answerOf(server(1 + r), liveRanking);
        failures += !answer.value("success", false);
      }
    });
  }
  for (auto& t : rankers) t.join();
  EXPECT_EQ(failures.load(), 0);
  std::this_thread::sleep_for(std::chrono::duration<double>(1.5 * kRefreshSeconds));  // a refresh with them
  for (int n = 1; n <= 3; ++n) {
    for (const char* table : {"sortedplayers", "sortedplayers_cron"}) {
      const auto counts =
          node(n)
              ->run(std::string("SELECT COUNT(*), COUNT(DISTINCT `rank`), MAX(`rank`) FROM ") + table, {})
              .rows.at(0);
      EXPECT_EQ(counts.at(0), std::to_string(kRanked + 1)) << table << " on node " << n;
      EXPECT_EQ(counts.at(1), counts.at(0)) << table << " on node " << n;
      EXPECT_EQ(counts.at(2), counts.at(0)) << table << " on node " << n;
    }
  }
}

// Node 2 commits a write to a row that an open transaction on node 1 holds: node 1 undoes the
// transaction, and its next statement is refused as it is prepared. That refusal is a conflict
// the server runs the statement again for, not an error it answers with.
void ClusterConsistency::aTransactionUndoneBetweenItsStatementsIsAConflict() {
  SCOPED_TRACE("a transaction undone between its statements");
  node(1)->run("INSERT INTO players (deviceID) VALUES ('contested')", {});
  auto mine = node(1);
  mine->begin();
  mine->run("UPDATE players SET page=1 WHERE deviceID='contested'", {});
  node(2)->run("UPDATE players SET page=2 WHERE deviceID='contested'", {});
  // Node 1 has applied node 2's write (causal reads), so it has undone the transaction.
  ASSERT_EQ(node(1)->run("SELECT page FROM players WHERE deviceID='contested'", {}).rows.at(0).at(0), "2");
  EXPECT_THROW(mine->run("SELECT page FROM players WHERE deviceID='contested' AND page > 0", {}),
               server::WriteConflict);
  mine->rollback();
}

}  // namespace
}  // namespace tessaly::testing
