// The server's front door: what a request must look like, and a real tessaly-server that keeps
// answering while idle and slow connections hang on, binds its port alone, takes long
// statements in a POST body and caps connections per address.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdlib>
#include <thread>

#include "online/url_encode.h"
#include "server/http_message.h"
#include "server/running_server.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

using server::ParseOutcome;
using Kind = ParseOutcome::Kind;

TEST(HttpMessage, ARequestIsTakenWholeWithinItsLimitsOrRefusedWithItsStatus) {
  const server::MessageLimits limits{64, 128, 16};
  struct Case {
    std::string input;
    Kind kind;
    int status;
  } cases[] = {
      {"GET /a?q=1 HTTP/1.1\r\nHost: x\r\n\r\n", Kind::Complete, 0},
      {"GET /a HTTP/1.1\r\n\r\n", Kind::Complete, 0},
      {"GET /a HTTP/1.1\r\nHost: x\r\n", Kind::Incomplete, 0},
      {"GET /a HTT", Kind::Incomplete, 0},
      {"GET /" + std::string(70, 'a') + " HTTP/1.1\r\n\r\n", Kind::Bad, 414},
      {"GET /" + std::string(70, 'a'), Kind::Bad, 414},
      {"GET /a HTTP/1.1\r\nX: " + std::string(130, 'b'), Kind::Bad, 431},
      {"POST /a HTTP/1.1\r\nContent-Length: 17\r\n\r\n", Kind::Bad, 413},
      {"POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nab", Kind::Incomplete, 0},
      {"POST /a HTTP/1.1\r\nContent-Length: 2\r\nContent-Length: 3\r\n\r\nabc", Kind::Bad, 400},
      {"POST /a HTTP/1.1\r\nContent-Length: -1\r\n\r\n", Kind::Bad, 400},
      {"POST /a HTTP/1.1\r\nTransfer-Encoding: chunked\r\n\r\n", Kind::Bad, 501},
      {"GET a HTTP/1.1\r\n\r\n", Kind::Bad, 400},
      {"GET /a b HTTP/1.1\r\n\r\n", Kind::Bad, 400},
      {"GET /a HTTP/2.0\r\n\r\n", Kind::Bad, 505},
      {"GET /a HTTP/1.1\r\nno colon\r\n\r\n", Kind::Bad, 400},
      {"GET /a HTTP/1.1\r\n folded: x\r\n\r\n", Kind::Bad, 400},
  };
  for (const auto& c : cases) {
    server::HttpRequest request;
    const ParseOutcome outcome = server::parseRequest(c.input, limits, request);
    EXPECT_EQ(outcome.kind, c.kind) << c.input;
    EXPECT_EQ(outcome.status, c.status) << c.input;
  }
  // Two requests back to back: the first is taken, the second left for later.
  const std::string two =
      "POST /p?x=1 HTTP/1.0\r\nContent-Length: 3\r\nConnection: keep-alive\r\n\r\nq=1GET /b HTTP/1.1\r\n\r\n";
  server::HttpRequest first;
  const ParseOutcome outcome = server::parseRequest(two, limits, first);
  ASSERT_EQ(outcome.kind, Kind::Complete);
  EXPECT_EQ(two.substr(outcome.consumed), "GET /b HTTP/1.1\r\n\r\n");
  EXPECT_EQ(first.path, "/p");
  EXPECT_EQ(first.query, "x=1");
  EXPECT_EQ(first.body, "q=1");
  EXPECT_TRUE(first.keepsAlive());
  EXPECT_EQ(server::formFields("q=a+b%27%2&checksum=7&&x"),
            (server::Fields{{"q", "a b'%2"}, {"checksum", "7"}, {"x", ""}}));
}

// A plain TCP connection to the server, for what no HTTP client does on purpose.
class RawConnection {
 public:
  // `from`: the loopback address to connect from, when not the usual one.
  explicit RawConnection(int port, const char* from = nullptr) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    if (from) {
      sockaddr_in source{};
      source.sin_family = AF_INET;
      inet_pton(AF_INET, from, &source.sin_addr);
      bind(fd_, reinterpret_cast<sockaddr*>(&source), sizeof source);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<std::uint16_t>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connected_ = connect(fd_, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
    timeval wait{10, 0};
    setsockopt(fd_, SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
  }
  ~RawConnection() { close(fd_); }
  bool connected() const { return connected_; }
  int fd() const { return fd_; }
  bool send(const std::string& text) {
    return ::send(fd_, text.data(), text.size(), MSG_NOSIGNAL) == static_cast<long>(text.size());
  }
  // What arrives until the server closes (or 10 s pass).
  std::string readToEnd() {
    std::string all;
    char buffer[4096];
    for (long n; (n = recv(fd_, buffer, sizeof buffer, 0)) > 0;) all.append(buffer, static_cast<std::size_t>(n));
    return all;
  }

 private:
  int fd_;
  bool connected_ = false;
};

std::string healthz(int port, int timeoutSeconds = 5) {
  httplib::Client client("127.0.0.1", port);
  client.set_read_timeout(timeoutSeconds);
  client.set_connection_timeout(timeoutSeconds);
  const auto answer = client.Get("/healthz");
  return answer ? answer->body : "";
}

// Waits until the server counts `count` connections open besides the one that asks, which comes
// from another loopback address so that a cap on 127.0.0.1 does not turn it away.
bool waitForConnectionsOpen(int port, int count) {
  const std::string gauge = "\ntessaly_connections_open ";
  for (int attempt = 0; attempt < 1000; ++attempt) {
    RawConnection asking(port, "127.0.0.2");
    asking.send("GET /metrics HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n");
    const std::string answer = asking.readToEnd();
    const auto at = answer.find(gauge);
    if (at != std::string::npos && std::atoi(answer.c_str() + at + gauge.size()) == count + 1) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST(HttpFront, IdleAndSlowConnectionsDoNotKeepOthersWaiting) {
  // Few workers and a long keep-alive: a server that gave each connection a worker would
  // answer nobody while these hang on.
  RunningServer server({"threads=2", "keepAliveSeconds=60", "requestTimeoutSeconds=2", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  std::vector<std::unique_ptr<RawConnection>> idle, slow;
  for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<RawConnection>(server.port()));
  for (int i = 0; i < 10; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    slow.back()->send("GET /healthz HTTP/1.1\r\n");
  }
  for (int round = 0; round < 3; ++round) {
    for (auto& s : slow) s->send("X-Drip: 1\r\n");
    EXPECT_EQ(healthz(server.port()), "ok\n") << "round " << round;
  }
  // A request that does not arrive whole within its deadline is answered 408 and closed.
  for (auto& s : slow) {
    for (int i = 0; i < 3; ++i) s->send("X-Drip: 1\r\n");
    EXPECT_NE(s->readToEnd().find("408"), std::string::npos);
  }
}

TEST(HttpFront, OneAddressHasAtMostItsShareOfConnections) {
  RunningServer server({"maxConnectionsPerAddress=3", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  std::vector<std::unique_ptr<RawConnection>> held;
  for (int i = 0; i < 3; ++i) held.push_back(std::make_unique<RawConnection>(server.port()));
  ASSERT_TRUE(waitForConnectionsOpen(server.port(), 3));
  RawConnection fourth(server.port());
  fourth.send("GET /healthz HTTP/1.1\r\n\r\n");
  EXPECT_EQ(fourth.readToEnd(), "") << "closed at once";
  held.pop_back();
  ASSERT_TRUE(waitForConnectionsOpen(server.port(), 2));
  EXPECT_EQ(healthz(server.port()), "ok\n");
}

TEST(HttpFront, ASecondServerOnTheSamePortDoesNotStart) {
  RunningServer first({"rankingRefreshSeconds=0"});
  ASSERT_TRUE(first.started()) << first.problem();
  RunningServer second({"port=" + std::to_string(first.port()), "rankingRefreshSeconds=0"});
  EXPECT_FALSE(second.started());
  EXPECT_NE(second.problem().find("cannot bind"), std::string::npos) << second.problem();
  EXPECT_EQ(healthz(first.port()), "ok\n");
}

TEST(HttpFront, AStatementTooLongForARequestLineArrivesInAPostBody) {
  RunningServer server({"rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  const std::string statement = "SELECT id, email FROM players WHERE deviceID='" + std::string(9000, 'd') + "'";
  httplib::Client client("127.0.0.1", server.port());
  client.set_url_encode(false);
  const std::string form = gameQuery(statement);
  const auto viaGet = client.Get(("/accessTessaly/accessDatabase.php?" + form).c_str());
  ASSERT_TRUE(viaGet);
  EXPECT_EQ(viaGet->status, 414);
  const auto viaPost = client.Post("/accessTessaly/accessDatabase.php", form, "application/x-www-form-urlencoded");
  ASSERT_TRUE(viaPost);
  EXPECT_EQ(viaPost->status, 200);
  EXPECT_EQ(viaPost->body, R"({"result":[["id","email"]],"success":true})");
  const auto notAForm = client.Post("/accessTessaly/accessDatabase.php", form, "text/plain");
  ASSERT_TRUE(notAForm);
  EXPECT_EQ(notAForm->status, 415);
  // q once: in the query and again in the body is not the game's request.
  const std::string shortForm = gameQuery("SELECT id, email FROM players WHERE deviceID='d'");
  const auto twice = client.Post(("/accessTessaly/accessDatabase.php?" + shortForm).c_str(), shortForm,
                                 "application/x-www-form-urlencoded");
  ASSERT_TRUE(twice);
  EXPECT_EQ(twice->status, 400);
}

TEST(HttpFront, AClientThatWaitsToSendItsBodyIsToldToGoOn) {
  RunningServer server({"rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  const std::string form = gameQuery("SELECT id, email FROM players WHERE deviceID='d'");
  RawConnection c(server.port());
  c.send(
      "POST /accessTessaly/accessDatabase.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Expect: 100-continue\r\nConnection: close\r\nContent-Length: " +
      std::to_string(form.size()) + "\r\n\r\n");
  char first[25] = {};
  ASSERT_EQ(recv(c.fd(), first, sizeof first, MSG_WAITALL), 25);
  EXPECT_EQ(std::string(first, 25), "HTTP/1.1 100 Continue\r\n\r\n");
  c.send(form);
  EXPECT_NE(c.readToEnd().find(R"({"result":[["id","email"]],"success":true})"), std::string::npos);
}

TEST(HttpFront, AConnectionServesItsNumberOfRequestsThenCloses) {
  RunningServer server({"maxRequestsPerConnection=2", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  RawConnection c(server.port());
  c.send("GET /healthz HTTP/1.1\r\n\r\nGET /healthz HTTP/1.1\r\n\r\nGET /healthz HTTP/1.1\r\n\r\n");
  const std::string answers = c.readToEnd();
  EXPECT_NE(answers.find("Connection: keep-alive"), std::string::npos);
  EXPECT_NE(answers.find("Connection: close"), std::string::npos);
  std::size_t count = 0;
  for (auto at = answers.find("HTTP/1.1 200"); at != std::string::npos; at = answers.find("HTTP/1.1 200", at + 1))
    ++count;
  EXPECT_EQ(count, 2u);
}

TEST(HttpFront, ServesHttpsWithTheConfiguredCertificate) {
  TempFolder folder;
  const std::string cert = (folder.path() / "cert.pem").string(), key = (folder.path() / "key.pem").string();
  const std::string make = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 1 -keyout " + key +
                           " -out " + cert + " >/dev/null 2>&1";
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
  RunningServer server({"tlsCertificate=" + cert, "tlsKey=" + key, "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  httplib::SSLClient client("127.0.0.1", server.port());
  client.enable_server_certificate_verification(false);
  for (int i = 0; i < 3; ++i) {  // one connection, kept alive
    const auto answer = client.Get("/healthz");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->body, "ok\n");
  }
  EXPECT_EQ(healthz(server.port(), 2), "") << "no plain HTTP on the TLS port";
}

}  // namespace
}  // namespace tessaly::testing
