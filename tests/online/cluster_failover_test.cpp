// The game on a three-node Galera cluster (scripts/cluster): the new-player, restore and
// start-over flows run through server 1 while both servers take a load of updates and verse
// reports, and node 1 — server 1's own — is killed in the middle of it and started again.
// Every write a server acknowledged is on every node afterwards, the game shows no alert it
// would not show on one database, and the node rejoins.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <regex>
#include <set>

#include "online/game_on_a_server.h"
#include "server/galera_cluster.h"
#include "server/mariadb_database.h"
#include "state/progress_list.h"

namespace tessaly::testing {
namespace {

using nlohmann::json;

constexpr int kLoadPlayers = 8;

bool succeeded(const std::string& answer) { return json::parse(answer, nullptr, false).value("success", false); }

// Players of other devices writing as fast as the servers answer: each its score, one update
// after the other, and now and then a verse report. What was acknowledged is kept to be looked
// for afterwards.
class Load {
 public:
  struct Player {
    std::string id, deviceId, update, report;  // the statements, with markers for the values
    int port = 0;
    long lastAcknowledged = 0, lastSent = 0;
    std::vector<std::string> acknowledgedReports;
  };

  explicit Load(std::vector<Player> players) : players_(std::move(players)) {
    for (auto& p : players_) threads_.emplace_back([this, &p] { play(p); });
  }
  ~Load() { stop(); }

  void stop() {
    stopping_ = true;
    for (auto& t : threads_) t.join();
    threads_.clear();
  }
  const std::vector<Player>& players() const { return players_; }
  long answered() const { return answered_; }
  int failed() const { return failed_; }
  std::string firstFailure() {
    std::lock_guard lock(mutex_);
    return firstFailure_;
  }

 private:
  void play(Player& p) {
    for (long step = 1; !stopping_; ++step) {
      p.lastSent = step;
      const std::string update =
          std::regex_replace(p.update, std::regex("score='[^']*'"), "score='" + std::to_string(step) + "'");
      if (count(sendStatement(p.port, update))) p.lastAcknowledged = step;
      if (step % 4 != 0) continue;
      const std::string verse = "1:" + std::to_string(step / 4) + ":1";
      const std::string report = std::regex_replace(p.report, std::regex("'REPORT'"), "'" + verse + "'");
      if (count(sendStatement(p.port, report))) p.acknowledgedReports.push_back(verse);
    }
  }
  bool count(const std::string& answer) {
    ++answered_;
    if (succeeded(answer)) return true;
    if (failed_++ == 0) {
      std::lock_guard lock(mutex_);
      firstFailure_ = answer;
    }
    return false;
  }

  std::vector<Player> players_;
  std::vector<std::thread> threads_;
  std::atomic<bool> stopping_{false};
  std::atomic<long> answered_{0};
  std::atomic<int> failed_{0};
  std::mutex mutex_;
  std::string firstFailure_;
};

class GameOnTheCluster : public GameOnAServer {
 protected:
  void SetUp() override {
    GameOnAServer::SetUp();
    cluster_ = std::make_unique<GaleraCluster>(std::vector<std::string>{"rankingRefreshSeconds=5", "threads=8"});
    if (cluster_->unavailable()) GTEST_SKIP() << "no Galera cluster on this machine: " << cluster_->problem();
    ASSERT_TRUE(cluster_->started()) << cluster_->problem();
    useServer(cluster_->serverPort(1), "cluster-device-1");
  }

  // A root connection to node n, through its socket.
  std::unique_ptr<server::Connection> node(int n) {
    server::MariaDbLogin login;
    login.socket = cluster_->socket(n);
    login.user = "root";
    return server::MariaDbDatabase(login).connect();
  }

  // Load players made directly in the database; their statements are the game's own, as the
  // developer tool prints them for a saved game of each (in this process the game's globals
  // belong to the game under test).
  std::vector<Load::Player> loadPlayers() {
    auto db = node(3);
    std::vector<Load::Player> players;
    TempFolder documents;
    for (int i = 0; i < kLoadPlayers; ++i) {
      Load::Player p;
      p.deviceId = "load-device-" + std::to_string(i);
      db->run("INSERT INTO players (deviceID, email) VALUES (?, '')", {p.deviceId});
      p.id = *db->run("SELECT id FROM players WHERE deviceID = ?", {p.deviceId}).rows.at(0).at(0);
      std::ofstream(documents.path() / "game.json") << json{{"deviceID", p.deviceId}, {"DB_id", p.id}}.dump();
      p.update = statementOf("updateMainGameVariables", documents.path());
      p.report = statementOf("reportProgress", documents.path());  // the verse: its last value, ''
      if (const auto verse = p.report.rfind("''"); verse != std::string::npos) p.report.replace(verse, 2, "'REPORT'");
      p.port = cluster_->serverPort(1 + i % 2);
      players.push_back(std::move(p));
    }
    return players;
  }

  static std::string statementOf(const std::string& command, const std::filesystem::path& documents) {
    const std::string line = std::string(TESSALY_BINARY_DIR "/tessaly-dev statement ") + command + " --documents '" +
                             documents.string() + "'";
    FILE* out = popen(line.c_str(), "r");
    if (!out) return "";
    std::string text;
    char buffer[4096];
    while (const std::size_t got = fread(buffer, 1, sizeof buffer, out)) text.append(buffer, got);
    pclose(out);
    const auto start = text.find("statement: ");
    if (start == std::string::npos) return "";
    return text.substr(start + 11, text.find('\n', start) - start - 11);
  }

  // Every alert the game puts up, by title.
  void watchAlerts() {
    eachFrame = [this] {
      if (app().native().alertShowing()) alertsSeen_.insert(app().native().topAlertTitle());
    };
  }

  std::unique_ptr<GaleraCluster> cluster_;
  std::set<std::string> alertsSeen_;
};

TEST_F(GameOnTheCluster, EveryAcknowledgedWriteOutlivesANodeAndTheNodeRejoins) {
  auto players = loadPlayers();
  for (const auto& p : players) {
    ASSERT_FALSE(p.update.empty() || p.report.empty());
    ASSERT_TRUE(succeeded(sendStatement(p.port, p.update))) << p.update;
  }
  Load load(std::move(players));
  watchAlerts();

  // A new player through server 1 (node 1), found at once through server 2 (node 2).
  const std::string id = firstStart();
  ASSERT_NE(id, "0");
  EXPECT_EQ(row(id, cluster_->serverPort(2))["deviceID"], "cluster-device-1");

  // Node 1 goes while both servers are busy; the game restores its record through server 1.
  auto db = node(3);
  for (const char* verse : {"43:1:1", "43:1:2", "1:1:1"}) {
    db->run("INSERT INTO verse_progress (deviceID, progress) VALUES ('cluster-device-1', ?)", {std::string(verse)});
  }
  db->run("UPDATE players SET score=1234.5, level=5, goldCoins=80, nickName='Ruth' WHERE id=?", {id});
  ASSERT_TRUE(cluster_->killNode(1)) << cluster_->transcript();
  const long answeredAtLoss = load.answered();
  wipeAndStartAgain();
  ASSERT_TRUE(
      runUntil([&] { return app().native().alertShowing() && app().native().topAlertTitle() == "New Game"; }, 40))
      << ::testing::PrintToString(commands());
  ASSERT_EQ(driver().answer("Restore My Game"), "");
  ASSERT_TRUE(runUntil([&] { return P.size() == 3; }, 40)) << ::testing::PrintToString(commands());
  ASSERT_TRUE(runUntil([&] { return traced("accessDB", "getLocation") >= 2; }));
  runUntil([] { return false; }, 1);
  EXPECT_EQ(G.score.number(), 1234.5);
  EXPECT_EQ(G.level.number(), 5);
  EXPECT_EQ(G.nickName.text(), "Ruth");
  EXPECT_EQ(G.DB_id.text(), id);
  EXPECT_GT(load.answered(), answeredAtLoss) << "the load went on without node 1";

  // Node 1 back: it catches up, and the game starts over on the same record.
  ASSERT_TRUE(cluster_->startNode(1)) << cluster_->transcript();
  wipeAndStartAgain();
  ASSERT_TRUE(
      runUntil([&] { return app().native().alertShowing() && app().native().topAlertTitle() == "New Game"; }, 40));
  ASSERT_EQ(driver().answer("Start Over"), "");
  advance(16);
  ASSERT_EQ(driver().answer("Yes"), "");
  ASSERT_TRUE(runUntil([&] { return row(id)["level"] == "1"; })) << row(id).dump();
  EXPECT_EQ(G.DB_id.text(), id);
  EXPECT_TRUE(P.empty());
  load.stop();

  // The alerts of these flows on one database: the first start's two, and the question.
  EXPECT_EQ(alertsSeen_, (std::set<std::string>{"New Game", "Notifications", "Welcome to Tessaly!"}));
  // A request in flight on the lost node may fail (an insert that may have run is not sent
  // twice); the others, and everything after, are answered.
  RecordProperty("loadAnswered", std::to_string(load.answered()));
  RecordProperty("loadFailed", std::to_string(load.failed()));
  EXPECT_LE(load.failed(), kLoadPlayers / 2) << load.firstFailure();
  for (int n = 1; n <= 3; ++n) {
    auto on = node(n);
    EXPECT_EQ(on->run("SHOW STATUS LIKE 'wsrep_cluster_size'", {}).rows.at(0).at(1), "3") << "node " << n;
    EXPECT_EQ(on->run("SELECT level FROM players WHERE id = ?", {id}).rows.at(0).at(0), "1") << "node " << n;
    for (const auto& p : load.players()) {
      const auto score = std::stod(*on->run("SELECT score FROM players WHERE id = ?", {p.id}).rows.at(0).at(0));
      EXPECT_GE(score, p.lastAcknowledged) << "node " << n << ", " << p.deviceId << ": an acknowledged update lost";
      EXPECT_LE(score, p.lastSent) << "node " << n << ", " << p.deviceId;
      std::multiset<std::string> stored;
      for (const auto& r : on->run("SELECT progress FROM verse_progress WHERE deviceID = ?", {p.deviceId}).rows) {
        stored.insert(r.at(0).value_or(""));
      }
      for (const auto& verse : p.acknowledgedReports) {
        EXPECT_TRUE(stored.contains(verse)) << "node " << n << ", " << p.deviceId << ": report " << verse << " lost";
      }
    }
  }
}

}  // namespace
}  // namespace tessaly::testing
