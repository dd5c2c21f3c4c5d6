// The server's front door: what a request must look like, and a real tessaly-server that keeps
// answering while idle and slow connections hang on, refuses requests that come a few bytes at a
// time, answers a refused request at once and then holds its connection unread, binds its port
// alone, takes long statements in a POST body, caps connections per address and, when full,
// lets a newcomer in at the expense of the address holding the most.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <httplib.h>
#include <netinet/in.h>
#include <poll.h>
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
  // As the cases show, the limits are 64 bytes for the request line, 128 for the headers and 16
  // for the body. A body announced as 17 bytes is refused with 413 before any of it has come.
  const server::MessageLimits limits{64, 128, 16};
  // Status is 0 unless the request is refused. Several inputs stop in the middle: those still
  // within the limits are incomplete, while a line of 75 bytes without an end is refused at once
  // with 414, as more input could not make it shorter.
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
  // Content-Length 3 takes "q=1" as the body, and consumed points just behind it. A caller that
  // removes this many bytes has the next request at the front of its buffer.
  EXPECT_EQ(two.substr(outcome.consumed), "GET /b HTTP/1.1\r\n\r\n");
  EXPECT_EQ(first.path, "/p");
  EXPECT_EQ(first.query, "x=1");
  EXPECT_EQ(first.body, "q=1");
  // HTTP/1.0 closes by default, so it is the Connection header that keeps this one open.
  EXPECT_TRUE(first.keepsAlive());
  // A plus sign becomes a space and %27 a quote, while the unfinished %2 stays as written. The
  // empty piece between the two & signs is dropped, and a name without an equals sign gets an
  // empty value.
  EXPECT_EQ(server::formFields("q=a+b%27%2&checksum=7&&x"),
            (server::Fields{{"q", "a b'%2"}, {"checksum", "7"}, {"x", ""}}));
}

// What parseArrived makes of `input` arriving in pieces of `piece` bytes, one read each.
ParseOutcome arrivingInPieces(const std::string& input, std::size_t piece, const server::MessageLimits& limits) {
  server::RequestScan scan;
  server::HttpRequest request;
  ParseOutcome outcome;
  for (std::size_t at = 0; at < input.size() && outcome.kind == Kind::Incomplete; at += piece) {
    const std::size_t end = std::min(input.size(), at + piece);
    scan.read(end - at);
    outcome = server::parseArrived(std::string_view(input).substr(0, end), limits, scan, request);
  }
  return outcome;
}

TEST(HttpMessage, ARequestReadInPiecesIsJudgedAsTheWholeWouldBe) {
  // Reads to spare: only the scan that skips what it has searched is on trial.
  server::MessageLimits limits{64, 128, 16};
  limits.freeReads = 1000;
  const std::string body = "POST /a HTTP/1.1\r\nContent-Length: 5\r\n\r\nabcde";
  for (const std::string& input :
       {std::string("GET /a?q=1 HTTP/1.1\r\nHost: x\r\n\r\n"), body, body + "GET /b HTTP/1.1\r\n\r\n",
        "GET /" + std::string(70, 'a') + " HTTP/1.1\r\n\r\n", "GET /" + std::string(70, 'a'),
        "GET /a HTTP/1.1\r\nX: " + std::string(130, 'b'), std::string("POST /a HTTP/1.1\r\nContent-Length: 17\r\n\r\n"),
        std::string("GET /a HTTP/1.1\r\nno colon\r\n\r\n"), std::string("GET /a HTTP/1.1\r\nHost: x\r\n")}) {
    server::HttpRequest whole;
    const ParseOutcome expected = server::parseRequest(input, limits, whole);
    for (const std::size_t piece : {1, 2, 3, 5, 1000}) {
      const ParseOutcome outcome = arrivingInPieces(input, piece, limits);
      EXPECT_EQ(outcome.kind, expected.kind) << piece << ": " << input;
      EXPECT_EQ(outcome.status, expected.status) << piece << ": " << input;
      EXPECT_EQ(outcome.consumed, expected.consumed) << piece << ": " << input;
    }
  }
}

TEST(HttpMessage, ARequestThatComesInMorePiecesThanItsBytesCallForIsRefused) {
  const server::MessageLimits limits;  // 8 reads, and one more per 512 bytes
  const std::string get = "GET /healthz HTTP/1.1\r\nHost: x\r\nUser-Agent: a phone\r\n\r\n";
  const std::string form(60000, 'q');
  const std::string post =
      "POST /accessTessaly/accessDatabase.php HTTP/1.1\r\nContent-Length: " + std::to_string(form.size()) + "\r\n\r\n" +
      form;
  struct Case {
    std::string input;
    std::size_t piece;
    Kind kind;
    int status;
  } cases[] = {
      {get, get.size(), Kind::Complete, 0},
      {get, 10, Kind::Complete, 0},  // six reads
      {get, 1, Kind::Bad, 408},
      {get, 6, Kind::Bad, 408},
      {post, 1448, Kind::Complete, 0},  // a full packet at a time: forty-two reads
      {post, 16384, Kind::Complete, 0},
      {post, 100, Kind::Bad, 408},
  };
  for (const auto& c : cases) {
    const ParseOutcome outcome = arrivingInPieces(c.input, c.piece, limits);
    EXPECT_EQ(outcome.kind, c.kind) << c.piece << ": " << c.input.substr(0, 20);
    EXPECT_EQ(outcome.status, c.status) << c.piece << ": " << c.input.substr(0, 20);
  }
}

// A plain TCP connection to the server, for what no HTTP client does on purpose.
class RawConnection {
 public:
  // From `source`, another loopback address, when given.
  explicit RawConnection(int port, const char* source = nullptr) : fd_(socket(AF_INET, SOCK_STREAM, 0)) {
    if (source) {
      sockaddr_in from{};
      from.sin_family = AF_INET;
      inet_pton(AF_INET, source, &from.sin_addr);
      ::bind(fd_, reinterpret_cast<sockaddr*>(&from), sizeof from);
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
  // Whether the server has closed the connection (or sent something), waiting up to `waitMs`
  // for it: a reader closes the connections another reader evicted as soon as it can.
  bool closedByServer(int waitMs = 0) {
    pollfd readable{fd_, POLLIN, 0};
    poll(&readable, 1, waitMs);
    char byte;
    const long n = recv(fd_, &byte, 1, MSG_DONTWAIT | MSG_PEEK);
    return n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK);
  }
  // One whole answer: its head and the body its Content-Length gives (or what came in 10 s).
  std::string readAnswer() {
    std::string all;
    char buffer[4096];
    for (long n; (n = recv(fd_, buffer, sizeof buffer, 0)) > 0;) {
      all.append(buffer, static_cast<std::size_t>(n));
      const auto headEnd = all.find("\r\n\r\n");
      const auto length = all.find("Content-Length: ");
      if (headEnd != std::string::npos && length != std::string::npos &&
          all.size() >= headEnd + 4 + std::strtoul(all.c_str() + length + 16, nullptr, 10))
        break;
    }
    return all;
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

// Makes a new connection for each call. No answer gives an empty string, which no test can mistake
// for the "ok\n" of a healthy server.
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
  // With the slow ones below, 30 connections are open at once against two worker threads.
  for (int i = 0; i < 20; ++i) idle.push_back(std::make_unique<RawConnection>(server.port()));
  for (int i = 0; i < 10; ++i) {
    slow.push_back(std::make_unique<RawConnection>(server.port()));
    slow.back()->send("GET /healthz HTTP/1.1\r\n");
  }
  for (int round = 0; round < 3; ++round) {
    // The header lines keep coming but the blank line that would end them does not, so these
    // requests stay unfinished while others are served.
    for (auto& s : slow) s->send("X-Drip: 1\r\n");
    EXPECT_EQ(healthz(server.port()), "ok\n") << "round " << round;
  }
  // A request that does not arrive whole within its deadline is answered 408 and closed.
  for (auto& s : slow) {
    // Still no blank line, so the two-second request timeout has to end it. Reading to the end
    // also checks that the server's last word was the 408.
    for (int i = 0; i < 3; ++i) s->send("X-Drip: 1\r\n");
    EXPECT_NE(s->readToEnd().find("408"), std::string::npos);
  }
}

TEST(HttpFront, AClientSendingAFewBytesAtATimeIsReadNoFurtherLongBeforeItsLimits) {
  // A minute to send the request and 16 KiB of head: what stops the dripper is its count of reads.
  RunningServer server({"requestTimeoutSeconds=60", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  const auto refused = [&] {
    return server.get("/metrics").find("tessaly_requests_timed_out_total 1\n") != std::string::npos;
  };
  RawConnection dripper(server.port());
  RawConnection honest(server.port());
  ASSERT_TRUE(dripper.send("GET /healthz HTTP/1.1\r\nX-Drip: "));
  std::size_t dripped = 0;
  for (; dripped < 4000 && !(dripped % 8 == 0 && refused()); ++dripped) {
    if (dripped == 3) {
      // Answered while the dripper is still connected, mid-request.
      ASSERT_TRUE(honest.send("GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n"));
      EXPECT_NE(honest.readToEnd().find("\r\n\r\nok\n"), std::string::npos);
    }
    ASSERT_TRUE(dripper.send("a"));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));  // each byte its own read, mostly
  }
  EXPECT_LT(dripped, 4000u);
  // It is held, unread and untold, in its place until its deadline would answer it 408: going
  // on costs the server nothing, and reconnecting finds the place taken.
  EXPECT_TRUE(dripper.send(std::string(1000, 'a')));
  EXPECT_FALSE(dripper.closedByServer());
}

TEST(HttpFront, ARequestRefusedForWhatItSentIsAnsweredAtOnceThenReadNoFurther) {
  // Each is answered as soon as its bytes show what it is, and its connection then keeps its
  // place unread until its deadline, so that a client sending a head without end costs the server
  // neither more reads nor a new connection a moment later.
  RunningServer server({"requestTimeoutSeconds=2", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  const struct {
    std::string sent;
    const char* status;
  } cases[] = {
      {"GET /healthz HTTP/1.1\r\nHost: x\r\nX-Pad: " + std::string(20000, 'a'), "HTTP/1.1 431 "},
      {"GET /" + std::string(9000, 'a'), "HTTP/1.1 414 "},
      {"POST /a HTTP/1.1\r\nContent-Length: 999999\r\n\r\n", "HTTP/1.1 413 "},
      {"GET a HTTP/1.1\r\n\r\n", "HTTP/1.1 400 "},
  };
  std::vector<std::unique_ptr<RawConnection>> refused;
  for (const auto& c : cases) {
    refused.push_back(std::make_unique<RawConnection>(server.port()));
    ASSERT_TRUE(refused.back()->send(c.sent));
    const std::string answer = refused.back()->readAnswer();
    EXPECT_EQ(answer.rfind(c.status, 0), 0u) << answer.substr(0, 40);
    EXPECT_NE(answer.find("\r\nConnection: close\r\n"), std::string::npos) << c.status;
  }
  for (auto& r : refused) {
    EXPECT_TRUE(r->send(std::string(16384, 'b')));  // into the kernel's buffer, read by nobody
    EXPECT_FALSE(r->closedByServer());
  }
  EXPECT_EQ(healthz(server.port()), "ok\n");
  // At the deadline each is closed with nothing more said: it has had its answer.
  for (auto& r : refused) EXPECT_EQ(r->readToEnd(), "");
}

TEST(HttpFront, WhenFullTheAddressHoldingTheMostGivesWayToAnother) {
  RunningServer server({"maxConnections=4", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  std::vector<std::unique_ptr<RawConnection>> flood;
  for (int i = 0; i < 4; ++i) {
    flood.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.21"));
    std::this_thread::sleep_for(std::chrono::milliseconds(50));  // taken in this order, oldest first
  }
  flood[3]->send("GET /healthz HTTP/1.1\r\n");  // half a request waits as much as an idle one
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  // The flood's own fifth is refused: it already holds the most.
  RawConnection fifth(server.port(), "127.0.0.21");
  fifth.send("GET /healthz HTTP/1.1\r\n\r\n");
  EXPECT_EQ(fifth.readToEnd(), "") << "closed at once";
  for (auto& c : flood) EXPECT_FALSE(c->closedByServer());
  // Another address gets in, in place of the flood's oldest connection.
  RawConnection honest(server.port(), "127.0.0.2");
  ASSERT_TRUE(honest.send("GET /healthz HTTP/1.1\r\nConnection: close\r\n\r\n"));
  EXPECT_NE(honest.readToEnd().find("\r\n\r\nok\n"), std::string::npos);
  EXPECT_TRUE(flood[0]->closedByServer(5000));
  for (std::size_t i = 1; i < flood.size(); ++i) EXPECT_FALSE(flood[i]->closedByServer()) << i;
  // The honest one has gone: a newcomer of a second address fills the last place, and its next
  // one gets in in place of the flood's oldest (three against one).
  std::vector<std::unique_ptr<RawConnection>> second;
  for (int i = 0; i < 2; ++i) {
    second.push_back(std::make_unique<RawConnection>(server.port(), "127.0.0.22"));
    std::this_thread::sleep_for(std::chrono::milliseconds(200));
    EXPECT_EQ(flood[1]->closedByServer(i == 1 ? 5000 : 0), i == 1) << i;
  }
  // Two against two: nobody gives way, and the newcomer is refused.
  RawConnection third(server.port(), "127.0.0.22");
  third.send("GET /healthz HTTP/1.1\r\n\r\n");
  EXPECT_EQ(third.readToEnd(), "") << "closed at once";
  for (auto& c : second) EXPECT_FALSE(c->closedByServer());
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
  // Given the port on which the first server is already listening. The second has to report the
  // failure to bind, and the first must go on answering.
  RunningServer second({"port=" + std::to_string(first.port()), "rankingRefreshSeconds=0"});
  EXPECT_FALSE(second.started());
  EXPECT_NE(second.problem().find("cannot bind"), std::string::npos) << second.problem();
  EXPECT_EQ(healthz(first.port()), "ok\n");
}

TEST(HttpFront, AStatementTooLongForARequestLineArrivesInAPostBody) {
  RunningServer server({"rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  // The device ID alone has 9000 characters, too many for the request line, and the same form is
  // then accepted as a body.
  const std::string statement = "SELECT id, email FROM players WHERE deviceID='" + std::string(9000, 'd') + "'";
  httplib::Client client("127.0.0.1", server.port());
  // The form goes out just as gameQuery built it; encoding it again would turn each percent sign
  // into %25 and change the statement.
  client.set_url_encode(false);
  const std::string form = gameQuery(statement);
  const auto viaGet = client.Get(("/accessTessaly/accessDatabase.php?" + form).c_str());
  ASSERT_TRUE(viaGet);
  EXPECT_EQ(viaGet->status, 414);
  const auto viaPost = client.Post("/accessTessaly/accessDatabase.php", form, "application/x-www-form-urlencoded");
  ASSERT_TRUE(viaPost);
  EXPECT_EQ(viaPost->status, 200);
  // No player has this ID, so the result holds the column names alone. The comparison is of text,
  // so the order of the keys counts as well.
  EXPECT_EQ(viaPost->body, R"({"result":[["id","email"]],"success":true})");
  // The same body under another content type must be refused, not read as a form.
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
  // The test needs to stop between the headers and the body, which a raw connection allows.
  // "Connection: close" lets readToEnd() finish as soon as the answer is complete.
  RawConnection c(server.port());
  c.send(
      "POST /accessTessaly/accessDatabase.php HTTP/1.1\r\nContent-Type: application/x-www-form-urlencoded\r\n"
      "Expect: 100-continue\r\nConnection: close\r\nContent-Length: " +
      std::to_string(form.size()) + "\r\n\r\n");
  char first[25] = {};
  // The interim answer is exactly 25 bytes: 21 for "HTTP/1.1 100 Continue" and 4 for the two line
  // ends. MSG_WAITALL gathers them even if they arrive in pieces, and the body is sent after that.
  ASSERT_EQ(recv(c.fd(), first, sizeof first, MSG_WAITALL), 25);
  EXPECT_EQ(std::string(first, 25), "HTTP/1.1 100 Continue\r\n\r\n");
  c.send(form);
  EXPECT_NE(c.readToEnd().find(R"({"result":[["id","email"]],"success":true})"), std::string::npos);
}

TEST(HttpFront, AConnectionServesItsNumberOfRequestsThenCloses) {
  RunningServer server({"maxRequestsPerConnection=2", "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  RawConnection c(server.port());
  // Three requests in one write against a limit of two. One answer must announce keep-alive and
  // one close, and the third request goes unanswered, so the count below is 2.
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
  // The shell returns nonzero when openssl is missing or fails; the test is then skipped, since
  // without a certificate there is nothing to check.
  if (std::system(make.c_str()) != 0) GTEST_SKIP() << "no openssl command to make a certificate";
  RunningServer server({"tlsCertificate=" + cert, "tlsKey=" + key, "rankingRefreshSeconds=0"});
  ASSERT_TRUE(server.started()) << server.problem();
  httplib::SSLClient client("127.0.0.1", server.port());
  // The certificate has just been made and is signed by itself, so no authority known to the
  // client could confirm it.
  client.enable_server_certificate_verification(false);
  for (int i = 0; i < 3; ++i) {  // one connection, kept alive
    const auto answer = client.Get("/healthz");
    ASSERT_TRUE(answer) << httplib::to_string(answer.error());
    EXPECT_EQ(answer->body, "ok\n");
  }
  // A shorter timeout than the default five seconds, because getting no usable answer is the
  // expected outcome here.
  EXPECT_EQ(healthz(server.port(), 2), "") << "no plain HTTP on the TLS port";
}

}  // namespace
}  // namespace tessaly::testing
