// The server under load on loopback (64 clients at once, a bounded run of a few seconds each)
// on SQLite and MariaDB, also while the ranking is rebuilt back to back. The updates are the
// game's own statement with values that change from one to the next, each for another player
// spread over the whole table, and each run reports how many rows they wrote per statement
// beside its rate. Then the ranking rebuild for 1,000,000 and 3,000,000 generated players on
// both, with the updates that run meanwhile; and a rank computed from an index instead, for
// comparison.
//
// Goal: at 1,000,000 players, with and without rebuilds back to back, ≥ 10,000 updates/s at
// p99 ≤ 20 ms on both; a rebuild of 1,000,000 ≤ 5 s. Figures only: nothing here is asserted.
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <optional>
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

// The statement as the client builds it, with values a strict MariaDB takes for every column.
// `round` moves the values on, as a player's do from one update to the next: no two updates
// of a run send the same row again, so every one of them writes. `stamp` goes in screensPlayed,
// where the run counts the rows its updates reached.
std::string statementFor(const char* command, int player, long long round, long long stamp) {
  const auto number = [&](long long value) { return std::optional<SlotValue>(static_cast<double>(value)); };
  const ShapeSource source{[&](std::string_view name) -> std::optional<SlotValue> {
                             if (name == "G.DB_id") return std::to_string(player);
                             if (name == "G.deviceID") return "bench-device-" + std::to_string(player);
                             if (name.starts_with("players")) return 7.0;
                             if (name == "G.level") return number((player + round) % 40 + 1);
                             if (name == "localTime") return std::string("12:34:00");
                             if (name == "V.gameVersion" || name == "gameVersionNumber") return std::string("2.8133");
                             if (name == "G.accuracy") return static_cast<double>((player * 7 + round) % 1000) / 10;
                             if (name == "G.score") return number(player % 5000 + round * 13);
                             if (name == "G.screensPlayed") return number(stamp);
                             if (name == "G.numberOfBlanksAttempted") return number(round * 9 + player % 50);
                             if (name == "G.numberOfBlanksFilledCorrectly") return number(round * 8 + player % 50);
                             if (name == "G.lives") return number(round % 90);
                             if (name == "G.bookNumber") return number(round % 66 + 1);
                             if (name == "G.chapter") return number(round % 50 + 1);
                             if (name == "G.nickName" || name == "G.platform") return std::string("bench");
                             return 7.0;
                           },
                           [](std::string_view) { return false; }};
  std::string problem;
  return fillShape(dbCommandAt(*findDBCommand(command)).shape, source, problem).value_or("");
}

// Stamps of this run are above this, far above the screens any generated player has played.
constexpr long long kFirstStamp = 1000000000;

// The i-th request of client c goes to a player of its own, spread over the whole table: a
// stride prime to the number of players walks through all of them before any comes again.
int playerFor(int client, long long i, int players) {
  const long long n = static_cast<long long>(client) + kClients * i;
  return static_cast<int>((n * 7919) % players) + 1;
}

std::string query(const std::string& text) {
  return "/accessTessaly/accessDatabase.php?q=" + urlencode(text) +
         "&checksum=" + std::to_string((text.size() + 2) * 7);
}

// A throw-away MariaDB set up as docs/deployment.md asks: a buffer pool that holds the
// benchmark's tables, and a redo log that holds minutes of writes at this rate (rebuilds
// included), so commits never wait for InnoDB to make room in it.
std::unique_ptr<testing::MariaDbServer> startMariaDb(std::string& problem) {
  auto db = std::make_unique<testing::MariaDbServer>();
  if (!db->problem().empty()) {
    problem = db->problem();
    return nullptr;
  }
  const auto outcome = db->run("SET GLOBAL innodb_buffer_pool_size = 1073741824, innodb_log_file_size = 1073741824");
  if (!outcome.error.empty()) problem = outcome.error;
  // Settings under measurement, from the one running the benchmark: "name=value,name=value".
  if (const char* globals = std::getenv("TESSALY_BENCH_MARIADB_GLOBALS"); globals && *globals) {
    const auto set = db->run(std::string("SET GLOBAL ") + globals);
    if (!set.error.empty()) problem = set.error;
  }
  return db;
}

std::unique_ptr<server::Database> mariaDbDatabase(const testing::MariaDbServer& server) {
  server::MariaDbLogin login;
  login.socket = server.socket();
  login.user = "root";
  return std::make_unique<server::MariaDbDatabase>(login);
}

void generatePlayers(server::Connection& db, int count) {
  const std::string n = std::to_string(count);
  if (db.dialect() == server::Dialect::MariaDb) {
    db.execute(
        "INSERT INTO players (deviceID, email, nickName, level, accuracy) SELECT CONCAT('bench-device-', seq), "
        "CONCAT('p', seq, '@x'), CONCAT('player ', seq), seq % 200 + 1, (seq * 7919) % 1000 / 10 FROM seq_1_to_" +
        n);
  } else {
    db.execute("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + n +
               ") INSERT INTO players (deviceID, email, nickName, level, accuracy) SELECT 'bench-device-' || i, "
               "'p' || i || '@x', 'player ' || i, i % 200 + 1, (i * 7919) % 1000 / 10.0 FROM n");
  }
}

// Connections that hang on without asking anything (`idle`) or send one header line a second
// and never finish (`slow`, started again when the server cuts them off).
class Loiterers {
 public:
  Loiterers(int port, int idle, int slow) {
    for (int i = 0; i < idle; ++i) idle_.push_back(connectTo(port));
    for (int i = 0; i < slow; ++i) {
      drips_.emplace_back([this, port] {
        while (!stop_) {
          const int fd = connectTo(port);
          bool open = ::send(fd, "GET /healthz HTTP/1.1\r\n", 23, MSG_NOSIGNAL) > 0;
          for (int k = 0; open && !stop_; ++k) {
            for (int t = 0; t < 10 && !stop_; ++t) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            open = ::send(fd, "X-Drip: 1\r\n", 11, MSG_NOSIGNAL) > 0;
          }
          ::close(fd);
        }
      });
    }
  }
  ~Loiterers() {
    stop_ = true;
    for (auto& t : drips_) t.join();
    for (const int fd : idle_) ::close(fd);
  }

 private:
  static int connectTo(int port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
  }

  std::atomic<bool> stop_{false};
  std::vector<int> idle_;
  std::vector<std::thread> drips_;
};

long long countRows(server::Connection& db, const std::string& sql) {
  const auto rows = db.run(sql, {}).rows;
  return rows.empty() || rows[0].empty() ? 0 : std::stoll(rows[0][0].value_or("0"));
}

// A counter of InnoDB's so far (0 on SQLite): Innodb_log_writes, the writes to its redo log;
// Innodb_lsn_current, the bytes of redo written.
long long innoDbStatus(server::Connection& db, const char* name) {
  if (db.dialect() != server::Dialect::MariaDb) return 0;
  const auto rows = db.run(std::string("SHOW GLOBAL STATUS LIKE '") + name + "'", {}).rows;
  return rows.empty() || rows[0].size() < 2 ? 0 : std::stoll(rows[0][1].value_or("0"));
}

struct Load {
  bool mariadb = false;
  std::vector<const char*> commands;
  int idle = 0, slow = 0;
  int players = kPlayers;
  bool refreshing = false;  // the ranking rebuilt over and over while the clients run
};

// Rebuilds the ranking back to back on a connection of its own until stopped; each one's time.
class RefreshLoop {
 public:
  explicit RefreshLoop(server::Database& database) {
    thread_ = std::thread([this, &database] {
      auto db = database.connect();
      while (!stop_) {
        const auto started = Clock::now();
        server::rebuildRanking(*db);
        seconds_.push_back(std::chrono::duration<double>(Clock::now() - started).count());
      }
    });
  }
  // Stops after the rebuild under way; the times of those that ran.
  std::vector<double> stop() {
    stop_ = true;
    thread_.join();
    return seconds_;
  }

 private:
  std::atomic<bool> stop_{false};
  std::vector<double> seconds_;
  std::thread thread_;
};

// kClients threads, each its own keep-alive connection, for kRunTime; per-request latencies.
// The server runs with its default settings (16 workers), but for the cap per address, since
// every client here comes from loopback.
void loadRun(benchmark::State& state, const Load& load) {
  const bool mariadb = load.mariadb;
  const auto& commands = load.commands;
  std::string problem;
  std::unique_ptr<testing::MariaDbServer> mariadbServer;
  std::vector<std::string> settings{"maxConnectionsPerAddress=1000"};
  if (load.refreshing) settings.push_back("rankingRefreshSeconds=0");  // the bench's own loop refreshes
  if (mariadb) {
    mariadbServer = startMariaDb(problem);
    if (!mariadbServer) return state.SkipWithError(problem.c_str());
    settings.insert(settings.end(),
                    {"database=mariadb", "mariadbSocket=" + mariadbServer->socket(), "mariadbUser=root"});
  }
  testing::RunningServer server(settings);
  if (!server.started()) return state.SkipWithError(server.problem().c_str());
  std::unique_ptr<server::Database> database =
      mariadb ? mariaDbDatabase(*mariadbServer) : std::make_unique<server::SqliteDatabase>(server.sqliteFile(), 10000);
  auto db = database->connect();
  generatePlayers(*db, load.players);
  server::rebuildRanking(*db);

  const long long redoWritesBefore = innoDbStatus(*db, "Innodb_log_writes");
  const long long redoBytesBefore = innoDbStatus(*db, "Innodb_lsn_current");

  Loiterers loiterers(server.port(), load.idle, load.slow);
  std::optional<RefreshLoop> refresh;
  if (load.refreshing) refresh.emplace(*database);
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
        for (long long i = 0; Clock::now() - started < kRunTime; ++i) {
          const char* command = commands[static_cast<std::size_t>(i) % commands.size()];
          const std::string path =
              query(statementFor(command, playerFor(c, i, load.players), i, kFirstStamp + i * kClients + c));
          const auto sent = Clock::now();
          const auto answer = client.Get(path.c_str());
          if (!answer || answer->body.find("\"success\":true") == std::string::npos) failed = true;
          latencies[c].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
      });
    }
    for (auto& t : clients) t.join();
    seconds = std::chrono::duration<double>(Clock::now() - started).count();
    state.SetIterationTime(seconds);
  }
  if (refresh) {
    const std::vector<double> refreshes = refresh->stop();
    state.counters["refreshes"] = static_cast<double>(refreshes.size());
    if (!refreshes.empty()) state.counters["refresh_s"] = *std::max_element(refreshes.begin(), refreshes.end());
  }
  std::vector<double> all;
  for (const auto& l : latencies) all.insert(all.end(), l.begin(), l.end());
  std::sort(all.begin(), all.end());
  if (all.empty() || failed) return state.SkipWithError("requests failed");
  state.counters["requests_per_s"] = static_cast<double>(all.size()) / seconds;
  state.counters["p50_ms"] = all[all.size() / 2];
  state.counters["p99_ms"] = all[all.size() * 99 / 100];
  if (std::find_if(commands.begin(), commands.end(),
                   [](const char* c) { return std::string_view(c).starts_with("update"); }) == commands.end()) {
    return;
  }
  // That the updates wrote, per statement: the rows holding one of this run's stamps (1 while
  // the run has fewer updates than there are players, each going to another one; at most
  // players/updates otherwise), and on MariaDB InnoDB's writes to its redo log.
  const double statements = static_cast<double>(all.size());
  const long long stamped =
      countRows(*db, "SELECT COUNT(*) FROM players WHERE screensPlayed >= " + std::to_string(kFirstStamp));
  state.counters["rows_stamped/statement"] = static_cast<double>(stamped) / statements;
  if (mariadb) {
    state.counters["redo_writes/statement"] =
        static_cast<double>(innoDbStatus(*db, "Innodb_log_writes") - redoWritesBefore) / statements;
    state.counters["redo_MB/s"] =
        static_cast<double>(innoDbStatus(*db, "Innodb_lsn_current") - redoBytesBefore) / 1e6 / seconds;
  }
}

const std::vector<const char*> kUpdates{"updateMainGameVariables"};
const std::vector<const char*> kRankingReads{"getTopPlayerFromCronRank", "rankPlayersAndGetRange"};

void BM_ServerUpdatesSqlite(benchmark::State& state) { loadRun(state, {false, kUpdates}); }
void BM_ServerUpdatesMariaDb(benchmark::State& state) { loadRun(state, {true, kUpdates}); }
void BM_ServerRankingReadsSqlite(benchmark::State& state) { loadRun(state, {false, kRankingReads}); }
void BM_ServerRankingReadsMariaDb(benchmark::State& state) { loadRun(state, {true, kRankingReads}); }
// The same 64 clients while 200 idle and 50 slow-drip connections hang on.
void BM_ServerUpdatesBesideLoiterersSqlite(benchmark::State& state) { loadRun(state, {false, kUpdates, 200, 50}); }
void BM_ServerUpdatesBesideLoiterersMariaDb(benchmark::State& state) { loadRun(state, {true, kUpdates, 200, 50}); }
// The same 64 clients at 1,000,000 players while the ranking is rebuilt without a pause.
void BM_ServerUpdatesMillionSqlite(benchmark::State& state) { loadRun(state, {false, kUpdates, 0, 0, 1000000}); }
void BM_ServerUpdatesMillionMariaDb(benchmark::State& state) { loadRun(state, {true, kUpdates, 0, 0, 1000000}); }
void BM_ServerUpdatesDuringRefreshSqlite(benchmark::State& state) {
  loadRun(state, {false, kUpdates, 0, 0, 1000000, true});
}
void BM_ServerUpdatesDuringRefreshMariaDb(benchmark::State& state) {
  loadRun(state, {true, kUpdates, 0, 0, 1000000, true});
}
BENCHMARK(BM_ServerUpdatesMillionSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerUpdatesMillionMariaDb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerUpdatesDuringRefreshSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerUpdatesDuringRefreshMariaDb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerUpdatesBesideLoiterersSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerUpdatesBesideLoiterersMariaDb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerUpdatesSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerUpdatesMariaDb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerRankingReadsSqlite)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(BM_ServerRankingReadsMariaDb)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

// InnoDB writes changed pages back in the background; the players just made are written out
// before anything is measured (for at most a minute).
void writeOutDirtyPages(server::Connection& db) {
  db.execute("SET GLOBAL innodb_max_dirty_pages_pct_lwm = 0.001, innodb_max_dirty_pages_pct = 0.001");
  const auto until = Clock::now() + std::chrono::seconds(60);
  while (Clock::now() < until) {
    const auto dirty = db.run("SHOW GLOBAL STATUS LIKE 'Innodb_buffer_pool_pages_dirty'", {}).rows;
    if (dirty.empty() || std::stoll(dirty[0][1].value_or("0")) < 100) break;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  db.execute("SET GLOBAL innodb_max_dirty_pages_pct_lwm = DEFAULT, innodb_max_dirty_pages_pct = DEFAULT");
}

struct Storage {
  std::unique_ptr<testing::MariaDbServer> mariadb;
  std::unique_ptr<testing::RunningServer> folder;  // only for its data folder
  std::unique_ptr<server::Database> database;
};

Storage storageWithPlayers(bool mariadb, int players, std::string& problem) {
  Storage s;
  if (mariadb) {
    s.mariadb = startMariaDb(problem);
    if (!s.mariadb) return s;
    s.database = mariaDbDatabase(*s.mariadb);
  } else {
    s.folder = std::make_unique<testing::RunningServer>(std::vector<std::string>{"rankingRefreshSeconds=0"});
    auto sqlite = std::make_unique<server::SqliteDatabase>(s.folder->dataFolder() / "bench.sqlite", 60000);
    sqlite->checkpointInTheBackground();  // as the server does
    s.database = std::move(sqlite);
  }
  s.database->createSchema();
  auto db = s.database->connect();
  generatePlayers(*db, players);
  // The generation's own writes reach the disk now, not while the first rebuild is measured.
  if (mariadb) {
    writeOutDirtyPages(*db);
  } else {
    db->execute("PRAGMA wal_checkpoint(TRUNCATE)");
  }
  return s;
}

// The rebuild, and the game's updates of other players while it runs: how long they wait.
void refreshRun(benchmark::State& state, bool mariadb) {
  const int players = static_cast<int>(state.range(0));
  std::string problem;
  Storage storage = storageWithPlayers(mariadb, players, problem);
  if (!storage.database) return state.SkipWithError(problem.c_str());
  auto db = storage.database->connect();
  std::vector<double> waits;
  for (auto _ : state) {
    std::atomic<bool> done{false};
    std::vector<std::vector<double>> perWriter(4);
    std::vector<std::thread> writers;
    for (int w = 0; w < 4; ++w) {
      writers.emplace_back([&, w] {
        auto mine = storage.database->connect();
        for (int i = 0; !done; ++i) {
          const auto sent = Clock::now();
          mine->run("UPDATE players SET level = ?, accuracy = ? WHERE id = ?",
                    {std::int64_t(i % 200), std::int64_t(i % 100), std::int64_t((i * 4 + w) % players + 1)});
          perWriter[static_cast<std::size_t>(w)].push_back(
              std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
        }
      });
    }
    const auto started = Clock::now();
    server::rebuildRanking(*db);
    state.SetIterationTime(std::chrono::duration<double>(Clock::now() - started).count());
    done = true;
    for (auto& t : writers) t.join();
    for (const auto& p : perWriter) waits.insert(waits.end(), p.begin(), p.end());
  }
  std::sort(waits.begin(), waits.end());
  if (!waits.empty()) {
    state.counters["updates_during"] = static_cast<double>(waits.size());
    state.counters["update_p99_ms"] = waits[waits.size() * 99 / 100];
    state.counters["update_max_ms"] = waits.back();
  }
}

void BM_RankingRefreshSqlite(benchmark::State& state) { refreshRun(state, false); }
void BM_RankingRefreshMariaDb(benchmark::State& state) { refreshRun(state, true); }
BENCHMARK(BM_RankingRefreshSqlite)
    ->Arg(1000000)
    ->Arg(3000000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankingRefreshMariaDb)
    ->Arg(1000000)
    ->Arg(3000000)
    ->Iterations(2)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The other way: no ranking table, each rank counted from an index on (level, accuracy, id) at
// read time. One read, for a player half-way down.
void rankFromIndexRun(benchmark::State& state, bool mariadb) {
  const int players = static_cast<int>(state.range(0));
  std::string problem;
  Storage storage = storageWithPlayers(mariadb, players, problem);
  if (!storage.database) return state.SkipWithError(problem.c_str());
  auto db = storage.database->connect();
  db->execute("CREATE INDEX players_rank_order ON players (level, accuracy, id)");
  const std::string count =
      "SELECT COUNT(*) + 1 FROM players WHERE email <> '' AND (level > ? OR (level = ? AND (accuracy > ? OR "
      "(accuracy = ? AND id < ?))))";
  for (auto _ : state) {
    const auto rows = db->run(
        count, {std::int64_t(100), std::int64_t(100), std::int64_t(50), std::int64_t(50), std::int64_t(players / 2)});
    benchmark::DoNotOptimize(rows);
  }
}

void BM_RankFromIndexSqlite(benchmark::State& state) { rankFromIndexRun(state, false); }
void BM_RankFromIndexMariaDb(benchmark::State& state) { rankFromIndexRun(state, true); }
BENCHMARK(BM_RankFromIndexSqlite)->Arg(1000000)->Iterations(20)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RankFromIndexMariaDb)->Arg(1000000)->Iterations(20)->Unit(benchmark::kMillisecond);

}  // namespace
