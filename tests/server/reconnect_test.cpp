// A tessaly-server on MariaDB while the database restarts: the health check says so while it
// is down, and once it is back the server's pooled connections are replaced rather than
// failing one request each.
#include <gtest/gtest.h>
#include <httplib.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <thread>

#include "online/mariadb_server.h"
#include "server/mariadb_database.h"
#include "server/running_server.h"

extern char** environ;

namespace tessaly::testing {
namespace {

using nlohmann::json;

int healthStatus(int port) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(10);
  const auto answer = client.Get("/healthz");
  return answer ? answer->status : 0;
}

// The throw-away server's daemon again, on its data folder and socket, after a SHUTDOWN.
pid_t startAgain(const std::string& socket) {
  const std::string folder = std::filesystem::path(socket).parent_path();
  std::vector<std::string> args{"/usr/sbin/mariadbd",
                                "--no-defaults",
                                "--datadir=" + folder + "/data",
                                "--socket=" + socket,
                                "--skip-networking",
                                "--pid-file=" + folder + "/server2.pid",
                                "--tmpdir=" + folder,
                                "--log-error=" + folder + "/server2.log",
                                "--skip-log-bin",
                                "--character-set-server=utf8mb4",
                                "--collation-server=utf8mb4_nopad_bin"};
  if (geteuid() == 0) args.push_back("--user=root");
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  return posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) == 0 ? pid : -1;
}

TEST(Reconnect, AMariaDbRestartCostsAtMostOneFailedRequest) {
  MariaDbServer mariadb;
  if (mariadb.couldNotStart()) GTEST_SKIP() << mariadb.problem();
  ASSERT_EQ(mariadb.problem(), "");
  RunningServer server({"database=mariadb", "mariadbSocket=" + mariadb.socket(), "mariadbUser=root",
                        "rankingRefreshSeconds=0", "threads=4"});
  ASSERT_TRUE(server.started()) << server.problem();
  const std::string lookup = "SELECT id, email FROM players WHERE deviceID='restart'";
  auto succeeded = [&] { return json::parse(server.send(lookup), nullptr, false).value("success", false); };
  // Several pooled connections, all of which the restart breaks.
  std::vector<std::thread> warm;
  for (int i = 0; i < 4; ++i) warm.emplace_back([&] { EXPECT_TRUE(succeeded()); });
  for (auto& t : warm) t.join();
  EXPECT_EQ(healthStatus(server.port()), 200);

  mariadb.run("SHUTDOWN");
  while (std::filesystem::exists(mariadb.socket())) std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const pid_t again = startAgain(mariadb.socket());
  ASSERT_GT(again, 0);
  server::MariaDbLogin login;
  login.socket = mariadb.socket();
  login.user = "root";
  for (bool up = false; !up;) {
    try {
      server::MariaDbDatabase(login).connect();
      up = true;
    } catch (const server::DatabaseError&) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }
  // The server has not looked since: its pooled connections are all broken.
  std::atomic<int> failures{0};
  std::vector<std::thread> after;
  for (int i = 0; i < 4; ++i) {
    after.emplace_back([&] {
      for (int k = 0; k < 5; ++k) failures += !succeeded();
    });
  }
  for (auto& t : after) t.join();
  EXPECT_LE(failures.load(), 1);
  EXPECT_EQ(healthStatus(server.port()), 200);

  kill(again, SIGTERM);
  int status = 0;
  waitpid(again, &status, 0);
  EXPECT_EQ(healthStatus(server.port()), 503) << "unhealthy while the database is down";
  EXPECT_FALSE(succeeded());
}

}  // namespace
}  // namespace tessaly::testing
