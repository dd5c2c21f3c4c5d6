// A returning device closed before its restore question was settled: the server's game must
// stay as it was, and the next start must ask again. Played against a real tessaly-server.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "base/process_flags.h"
#include "online/game_on_a_server.h"
#include "runtime/http/curl_http.h"
#include "runtime/native/native.h"
#include "server/running_server.h"
#include "server/sqlite_database.h"

namespace tessaly::testing {
namespace {

// A loopback port that takes connections and never answers: a request to it stays open.
class SilentPort {
 public:
  SilentPort() {
    socket_ = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(socket_, reinterpret_cast<sockaddr*>(&address), length) == 0 && ::listen(socket_, 4) == 0 &&
        ::getsockname(socket_, reinterpret_cast<sockaddr*>(&address), &length) == 0) {
      port_ = ntohs(address.sin_port);
    }
  }
  ~SilentPort() { ::close(socket_); }
  SilentPort(const SilentPort&) = delete;
  SilentPort& operator=(const SilentPort&) = delete;
  int port() const { return port_; }

 private:
  int socket_ = -1;
  int port_ = 0;
};

class UnsettledRestore : public GameOnAServer {
 protected:
  // A device that played: its record holds a better game than a fresh one. Its documents are
  // wiped and the game starts again, up to the question whether to restore.
  void SetUp() override {
    GameOnAServer::SetUp();
    ASSERT_TRUE(server_.started()) << server_.problem();
    useServer(server_.port(), "unsettled-device");
    id_ = firstStart();
    server::SqliteDatabase(server_.sqliteFile(), 10000)
        .connect()
        ->run("UPDATE players SET score=500, level=4, goldCoins=100, bookNumber=1, chapter=2, verse=3 WHERE id=?",
              {id_});
    wipeAndStartAgain();
    ASSERT_TRUE(runUntil([&] { return asked(); })) << ::testing::PrintToString(commands());
  }

  bool asked() { return app().native().alertShowing() && app().native().topAlertTitle() == "New Game"; }

  // The program ends where it stands and is started again: only its files are left.
  void closeAndStartAgain() {
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().front());
    loop().timers().clear();  // the answers above, and everything else still to come
    loop().transitions().clear();
    display().stage().clear();
    display().overlay().clear();
    app().setHttp(std::make_unique<rt::CurlHttp>(loop(), rt::CurlHttp::kDefaultTimeout, 100));
    resetGameRecords();
    useTheServer();
    app().trace().clear();
    entry();
  }

  void expectTheServersGame() {
    const nlohmann::json r = row(id_);
    EXPECT_EQ(r["score"], "500") << r.dump();
    EXPECT_EQ(r["level"], "4");
    EXPECT_EQ(r["goldCoins"], "100");
    EXPECT_EQ(r["bookNumber"], "1");
    EXPECT_EQ(r["chapter"], "2");
    EXPECT_EQ(r["verse"], "3");
  }

  // After a second start has asked again, the game comes back whole.
  void restoreAndExpectTheServersGame() {
    ASSERT_EQ(driver().answer("Restore My Game"), "");
    ASSERT_TRUE(runUntil([] { return processFlags.justRestoredGame; })) << ::testing::PrintToString(commands());
    EXPECT_EQ(G.DB_id.text(), id_);
    EXPECT_EQ(G.score.number(), 500);
    EXPECT_EQ(G.level.number(), 4);
    EXPECT_EQ(G.goldCoins.number(), 100);
    EXPECT_EQ(G.bookNumber.number(), 1);
  }

  RunningServer server_;
  std::string id_;
};

TEST_F(UnsettledRestore, ClosedAtTheQuestionTheNextStartAsksAgainAndNothingWritesTheRow) {
  closeAndStartAgain();
  const bool askedAgain = runUntil([&] { return asked(); }, 10);
  EXPECT_TRUE(askedAgain) << ::testing::PrintToString(commands());
  runUntil([] { return false; }, 2);  // the start's own exchanges, the location's among them
  expectTheServersGame();
  if (askedAgain) restoreAndExpectTheServersGame();
}

// The restore's answer never came (the overlay stays until the game is closed): until it has
// come, the record is not this device's.
TEST_F(UnsettledRestore, ClosedWhileTheRestoreWasOnItsWayTheNextStartAsksAgain) {
  SilentPort silent;
  ASSERT_GT(silent.port(), 0);
  settings().set("serverDomain", "127.0.0.1:" + std::to_string(silent.port()));
  ASSERT_EQ(driver().answer("Restore My Game"), "");
  ASSERT_TRUE(runUntil([&] { return sent("restoreDeviceRecord"); }));
  runUntil([] { return false; }, 1);
  ASSERT_TRUE(processFlags.restoringGame);
  closeAndStartAgain();
  const bool askedAgain = runUntil([&] { return asked(); }, 10);
  EXPECT_TRUE(askedAgain) << ::testing::PrintToString(commands());
  runUntil([] { return false; }, 2);
  expectTheServersGame();
  if (askedAgain) restoreAndExpectTheServersGame();
}

}  // namespace
}  // namespace tessaly::testing
