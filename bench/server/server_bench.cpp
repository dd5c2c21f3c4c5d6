// The server under load on loopback (64 clients at once, a bounded run of a few seconds each)
// and the ranking rebuild for 100,000 and 1,000,000 generated players on both storages.
// Figures only: nothing here is asserted.
#include <benchmark/benchmark.h>
#include <httplib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "online/db_commands.h"
#include "online/mariadb_server.h"
#include "online/shape_fill.h"
#include "online/url_encode.h"
#include "server/mariadb_database.h"
#include "server/ranking_refresher.h"
#include "server/running_server.h"
#include "server/sqlite_database.h"

namespace {

using namespace tessaly;
using Clock = std::chrono::steady_clock;

constexpr int kClients = 64;
constexpr int kPlayers = 2000;
constexpr auto kRunTime = std::chrono::seconds(4);

std::string statementFor(const char* command, int player) {
  const ShapeSource source{[&](std::string_view name) -> std::optional<SlotValue> {
                             if (name == "G.DB_id") return std::to_string(player);
                             if (name == "G.deviceID") return "bench-device-" + std::to_string(player);
                             if (name.starts_with("players")) return 7.0;
                             if (name == "G.level") return static_cast<double>(player % 40 + 1);
                             return std::string("value of ") + std::string(name);
                           },
                           [](std::string_view) { return false; }};
  std::string problem;
  return fillShape(dbCommandAt(*findDBCommand(command)).shape, source, problem).value_or("");
}

std::string query(const std::string& text) {
  return "/accessTessaly/accessDatabase.php?q=" + urlencode(text) +
         "&checksum=" + std::to_string((text.size() + 2) * 7);
}

// Players 1 … kPlayers with e-mail addresses and the server's ranking of them.
void fillPlayers(const testing::RunningServer& server) {
  auto db = server::SqliteDatabase(server.sqliteFile(), 10000).connect();
  db->execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kPlayers) +
              ") INSERT INTO players (deviceID, email, nickName, level, accuracy) SELECT 'bench-device-' || i, "
              "'p' || i || '@x', 'player ' || i, i % 40 + 1, i % 97 FROM n");
  server::refreshRankingOnce(*db);
}

// kClients threads, each its own keep-alive connection, for kRunTime; per-request latencies.
void loadRun(benchmark::State& state, const std::vector<const char*>& commands) {
  testing::RunningServer server({"threads=" + std::to_string(kClients)});
  if (!server.started()) return state.SkipWithError(server.problem().c_str());
  fillPlayers(server);
  std::vector<std::vector<double>> latencies(kClients);
  std::atomic<bool> failed{false};
  double seconds = 0;
  for (auto _ : state) {
    const auto started = Clock::now();
    std::vector<std::thread> clients;
    for (int c = 0; c < kClients; ++c) {
      clients.emplace_back([&, c] {
        httplib::Client client("127.0.0.1", server.port());
        client.set_keep_alive(true);
        client.set_tcp_nodelay(true);
        client.set_url_encode(false);
        const int player = c * (kPlayers / kClients) + 1;
        std::vector<std::string> paths;
        for (const char* command : commands) paths.push_back(query(statementFor(command, player)));
        for (std::size_t i = 0; Clock::now() - started < kRunTime; ++i) {
          const auto sent = Clock::now();
          const auto answer = client.Get(paths[i % paths.size()].c_str());
          if (!answer || answer->body.find("\"success\":true") == std::string::npos) failed = true;
          latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
      });
    }
    for (auto& t : clients) t.join();
    seconds = std::chrono::duration<double>(Clock::now() - started).count();
    state.SetIterationTime(seconds);
  }
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  if (all.empty() || failed) return state.SkipWithError("requests failed");
  state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
  state.counters["p50_ms"] = all[all.size() / 2];
  state.counters["p99_ms"] = all[all.size() * 99 / 100];
}

void BM_ServerUpdateMainGameVariables(benchmark::State& state) { loadRun(state, {"updateMainGameVariables"}); }
void BM_ServerRankingReads(benchmark::State& state) {
  loadRun(state, {"getTopPlayerFromCronRank", "rankPlayersAndGetRange"});
}
BENCHMARK(BM_ServerUpdateMainGameVariables)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerRankingReads)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

void generatePlayers(server::Connection& db, bool mariadb, int count) {
  const std::string n = std::to_string(count);
  const std::string values = "SELECT CONCAT('d', seq), CONCAT('p', seq, '@x'), seq % 200 + 1, (seq * 7919) % 1000 / 10";
  if (mariadb) {
    db.execute("INSERT INTO players (deviceID, email, level, accuracy) " + values + " FROM seq_1_to_" + n);
  } else {
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
               ") INSERT INTO players (deviceID, email, level, accuracy) SELECT 'd' || i, 'p' || i || '@x', "
               "i % 200 + 1, (i * 7919) % 1000 / 10.0 FROM n");
  }
}

void refreshRun(benchmark::State& state, bool mariadb) {
  const int players = static_cast<int>(state.range(0));
  std::unique_ptr<testing::MariaDbServer> mariadbServer;
  std::unique_ptr<server::Database> database;
  testing::RunningServer folder({"rankingRefreshSeconds=0"});  // only for its data folder
  if (mariadb) {
    mariadbServer = std::make_unique<testing::MariaDbServer>();
    if (!mariadbServer->problem().empty()) return state.SkipWithError(mariadbServer->problem().c_str());
    server::MariaDbLogin login;
    login.socket = mariadbServer->socket();
    login.user = "root";
    database = std::make_unique<server::MariaDbDatabase>(login);
  } else {
    database = std::make_unique<server::SqliteDatabase>(folder.dataFolder() / "bench.sqlite", 60000);
  }
  database->createSchema();
  auto db = database->connect();
  generatePlayers(*db, mariadb, players);
  for (auto _ : state) {
    const auto started = Clock::now();
    db->refreshRanking();
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
  }
}

void BM_RankingRefreshSqlite(benchmark::State& state) { refreshRun(state, false); }
void BM_RankingRefreshMariaDb(benchmark::State& state) { refreshRun(state, true); }
BENCHMARK(BM_RankingRefreshSqlite)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingRefreshMariaDb)
    ->Arg(100000)
    ->Arg(1000000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace
