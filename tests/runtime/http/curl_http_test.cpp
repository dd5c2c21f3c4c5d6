// The libcurl backend against servers on this machine: answers on the loop, the address
// policy, redirects, the timeout.
#include "runtime/http/curl_http.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <string>
#include <thread>

#include "runtime/core/loop.h"
#include "runtime/http/curl_library.h"
#include "runtime/http/fake_http.h"
#include "runtime/http/url_policy.h"
#include "support/local_http_server.h"

namespace rt {
namespace {

// Serves one connection on 127.0.0.1: reads the request head and sends `reply`, or, when
// `reply` is none, keeps the connection open without a word until it is destroyed.
class LoopbackServer {
 public:
  // The address keeps port 0, so the kernel picks a free port at bind and getsockname reads it
  // back into the same struct; tests running side by side therefore never compete for a fixed
  // number. When any of the three calls fails, the constructor records a test failure and returns
  // without a thread, which is why the destructor asks whether it is joinable.
  explicit LoopbackServer(std::optional<std::string> reply) {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (bind(listener_, reinterpret_cast<sockaddr*>(&address), size) != 0 || listen(listener_, 1) != 0 ||
        getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &size) != 0) {
      ADD_FAILURE() << "cannot listen on 127.0.0.1";
      return;
    }
    port_ = ntohs(address.sin_port);
    // Started last, when listener_ and port_ are already set, because serve() uses the listener at
    // once. The lambda owns its copy of the reply, so nothing refers to the constructor's
    // parameter after it returns.
    thread_ = std::thread([this, reply = std::move(reply)] { serve(reply); });
  }
  // The order matters: stop_ ends the waits in ready(), the join lets serve() finish, and only
  // then is the listener closed, so the thread never polls a descriptor that has been given back
  // to the system.
  ~LoopbackServer() {
    stop_ = true;
    if (thread_.joinable()) thread_.join();
    close(listener_);
  }
  std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }
  // The request head as received; read after the answer arrived.
  const std::string& head() const { return head_; }

 private:
  // Waits until the descriptor has something to tell, in slices of 20 ms so that a change of stop_
  // is noticed soon. A hang-up or an error also makes poll return more than 0, so true does not
  // promise data; false means that the server is being stopped.
  bool ready(int fd) {
    pollfd p{fd, POLLIN, 0};
    while (!stop_) {
      if (poll(&p, 1, 20) > 0) return true;
    }
    return false;
  }
  void serve(const std::optional<std::string>& reply) {
    if (!ready(listener_)) return;
    const int connection = accept(listener_, nullptr, nullptr);
    char buffer[4096];
    // The head may come in several pieces, so reading goes on until the blank line that ends it. A
    // client that closes early gives n == 0 and leaves the loop with whatever has arrived.
    while (head_.find("\r\n\r\n") == std::string::npos && ready(connection)) {
      const ssize_t n = read(connection, buffer, sizeof buffer);
      if (n <= 0) break;
      head_.append(buffer, static_cast<std::size_t>(n));
    }
    if (reply) {
      const ssize_t written = write(connection, reply->data(), reply->size());
      (void)written;
    } else {
      // A client that gives up also ends this wait, since the end of its stream counts as
      // readable.
      ready(connection);  // silent until stopped
    }
    close(connection);
  }

  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stop_{false};
  std::thread thread_;
  std::string head_;
};

// Content-Length is counted from the body in bytes, and Connection: close matches a server that
// takes a single connection.
std::string reply(const std::string& body) {
  return "HTTP/1.1 200 OK\r\nContent-Type: application/json\r\nContent-Length: " + std::to_string(body.size()) +
         "\r\nConnection: close\r\n\r\n" + body;
}

// Runs frames in real time until the answer came; gives up after ten seconds.
void pumpUntil(Loop& loop, const std::optional<HttpResponse>& answer) {
  // 1000 rounds with a sleep of 10 ms make the ten seconds. The loop's own clock moves by one
  // kFrame a round whatever the real time; the sleep is what gives the server and the transfer
  // time to work.
  for (int i = 0; i < 1000 && !answer; ++i) {
    loop.runFrame(loop.now() + Loop::kFrame);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

// The query holds a plus sign and an escaped quote, and the request line is compared as a whole,
// so any decoding or second escaping on the way to the server would show.
TEST(CurlHttp, AnswersArriveOnTheLoopInALaterFrame) {
  LoopbackServer server(reply(R"({"success":true})"));
  Loop loop;
  CurlHttp http(loop);
  std::optional<HttpResponse> answer;
  http.get(server.url("/accessTessaly/accessDatabase.php?q=a+b%27&checksum=21"),
           [&](const HttpResponse& r) { answer = r; });
  // get() must return before its listener runs; the answer may come only out of a runFrame call.
  EXPECT_FALSE(answer);
  pumpUntil(loop, answer);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error, "");
  EXPECT_EQ(answer->status, 200);
  EXPECT_EQ(answer->body, R"({"success":true})");
  // Reading the head here does not race with the server's thread, which finished filling it before
  // it wrote the reply that has now arrived.
  EXPECT_TRUE(server.head().starts_with("GET /accessTessaly/accessDatabase.php?q=a+b%27&checksum=21 HTTP/1.1\r\n"))
      << server.head();
}

TEST(CurlHttp, ARequestWithoutAnswerEndsWithATransportError) {
  LoopbackServer server(std::nullopt);
  Loop loop;
  // The second argument is the timeout in milliseconds, and the expected error quotes the same
  // 200. The server accepts the connection and reads the request, so what runs out is the wait for
  // an answer and not the attempt to connect.
  CurlHttp http(loop, 200);
  std::optional<HttpResponse> answer;
  http.get(server.url("/slow"), [&](const HttpResponse& r) { answer = r; });
  pumpUntil(loop, answer);
  ASSERT_TRUE(answer);
  EXPECT_TRUE(answer->transportError());
  EXPECT_EQ(answer->error, "no answer within 200 ms");
}

TEST(CurlHttp, RefusedAddressesAreToldInTheNextFrameWithoutARequest) {
  Loop loop;
  CurlHttp http(loop);
  ASSERT_NE(processCurl().get(), nullptr);  // once the library is open, as it is after the first request
  std::optional<HttpResponse> answer;
  http.get("http://tessaly.example/accessTessaly/accessDatabase.php?q=x", [&](const HttpResponse& r) { answer = r; });
  EXPECT_FALSE(answer);
  // A single frame without any sleep is enough, because the refusal is decided from the address
  // and waits for no transfer. It is still told through the loop, as the check before this line
  // shows.
  loop.runFrame(1);
  ASSERT_TRUE(answer);
  EXPECT_EQ(answer->error,
            "plain HTTP is allowed only to this machine: http://tessaly.example/accessTessaly/"
            "accessDatabase.php?q=x");
}

// Builds a bodiless redirect that also tries to set a cookie, so that a test can see whether the
// next hop sends it back. The location may be a path or a whole address.
std::string redirect(const std::string& status, const std::string& location) {
  return "HTTP/1.1 " + status + "\r\nLocation: " + location +
         "\r\nSet-Cookie: session=1\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// Sends one request and runs the loop until its answer is there. Without one it records a failure
// and returns a default response, so the caller's remaining checks still run.
HttpResponse sendAndWait(Loop& loop, Http& http, HttpRequest request) {
  std::optional<HttpResponse> answer;
  http.send(std::move(request), [&](const HttpResponse& r) { answer = r; });
  pumpUntil(loop, answer);
  EXPECT_TRUE(answer) << "no answer";
  return answer.value_or(HttpResponse{});
}

// The chain is /twice to /start to /next, which takes exactly the two hops allowed below. The
// first location is a whole address and the second only a path, so both forms are resolved.
TEST(CurlHttp, ARedirectIsFollowedOnlyWhenAskedAndEveryHopGoesWithoutTheRequestsHeadersOrCookies) {
  tessaly::testing::LocalHttpServer server;
  ASSERT_TRUE(server.started());
  server.setRaw("/start", redirect("302 Found", "/next"));
  server.setRaw("/twice", redirect("301 Moved Permanently", server.address() + "/start"));
  server.setBody("/next", "arrived", "text/plain");
  Loop loop;
  CurlHttp http(loop, 5000);

  EXPECT_EQ(sendAndWait(loop, http, {.url = server.address() + "/start"}).status, 302) << "a statement follows none";
  EXPECT_EQ(
      sendAndWait(loop, http, {.url = server.address() + "/start", .formBody = "q=1", .followRedirects = 3}).status,
      302)
      << "a POST follows none";
  // Neither request above may have touched the target: the first asked for no redirects, and the
  // second had a form body, which outweighs its allowance of three.
  EXPECT_EQ(server.requestsFor("/next"), 0);

  const HttpResponse followed = sendAndWait(
      loop, http,
      {.url = server.address() + "/twice", .headers = {{"X-Device-Secret", "s3cret"}}, .followRedirects = 2});
  EXPECT_EQ(followed.error, "");
  EXPECT_EQ(followed.status, 200);
  EXPECT_EQ(followed.body, "arrived");
  EXPECT_NE(server.lastRequestHead("/twice").find("X-Device-Secret: s3cret"), std::string::npos);
  // The last head kept for /start comes from this chain and not from the POST sent earlier, so the
  // check for GET is about the hop. The caller's header went to /twice, the address it was meant
  // for, and must be absent from both later ones.
  for (const char* hop : {"/start", "/next"}) {
    const std::string head = server.lastRequestHead(hop);
    EXPECT_TRUE(head.starts_with(std::string("GET ") + hop + " ")) << head;
    EXPECT_EQ(head.find("X-Device-Secret"), std::string::npos) << head;
    EXPECT_EQ(head.find("Cookie"), std::string::npos) << head;
  }
}

TEST(CurlHttp, ARedirectPastTheLastHopOrToAnAddressThePolicyRefusesEndsWithAnError) {
  tessaly::testing::LocalHttpServer server;
  ASSERT_TRUE(server.started());
  // Puts user:pw@ between the scheme and the rest of the server's own address. The target is thus
  // one that would otherwise be allowed and would answer, which leaves the password as the only
  // ground for refusal.
  const std::string withPassword = "http://user:pw@" + server.address().substr(std::string("http://").size()) + "/next";
  const struct {
    const char* path;
    std::string location;
    std::string error;
  } cases[] = {
      {"/loop", "/loop", "more than 2 redirects"},
      {"/away", "http://pictures.example/1.jpeg",
       "plain HTTP is allowed only to this machine: http://pictures.example/1.jpeg"},
      {"/ftp", "ftp://127.0.0.1/1.jpeg", "only HTTPS addresses are requested: ftp://127.0.0.1/1.jpeg"},
      {"/password", withPassword, "a redirect may not carry a user name or password"},
  };
  server.setBody("/next", "arrived", "text/plain");
  Loop loop;
  CurlHttp http(loop, 5000);
  for (const auto& c : cases) {
    server.setRaw(c.path, redirect("302 Found", c.location));
    const HttpResponse answer = sendAndWait(loop, http, {.url = server.address() + c.path, .followRedirects = 2});
    EXPECT_EQ(answer.error, c.error) << c.path;
    // A 302 was received in each case, yet its status is not handed on: a redirect that ends in an
    // error reports 0.
    EXPECT_EQ(answer.status, 0) << c.path;
  }
  // With two hops allowed, /loop is asked for once by the caller and twice as a hop; the third 302
  // is the one that breaks the limit.
  EXPECT_EQ(server.requestsFor("/loop"), 3) << "the first request and two hops";
  EXPECT_EQ(server.requestsFor("/next"), 0);
}

TEST(CurlHttp, ABodyLongerThanTheRequestAllowsEndsWithAnError) {
  tessaly::testing::LocalHttpServer server;
  ASSERT_TRUE(server.started());
  server.setBody("/big", std::string(2048, 'x'), "text/plain");
  Loop loop;
  CurlHttp http(loop, 5000);
  // The limit is inclusive: 2048 bytes pass under a limit of 2048, and the same body fails under
  // 2047.
  EXPECT_EQ(sendAndWait(loop, http, {.url = server.address() + "/big", .maxBodyBytes = 2048}).body.size(), 2048u);
  EXPECT_EQ(sendAndWait(loop, http, {.url = server.address() + "/big", .maxBodyBytes = 2047}).error,
            "answer larger than 2047 bytes");
}

// Each row is judged by the pair and not by the target alone. An https address on localhost is
// refused when a remote host sends the client there, while one loopback port may redirect to
// another or out to an https host. A user name without a password is refused too, and so is an
// empty target.
TEST(UrlPolicy, ARedirectMustPassThePolicyCarryNoPasswordAndReachThisMachineOnlyFromIt) {
  const struct {
    const char* from;
    const char* to;
    bool allowed;
  } cases[] = {
      {"https://graph.tessaly.example/1/picture", "https://pictures.tessaly.example/1.jpg?x=1", true},
      {"http://127.0.0.1:8080/1/picture", "http://127.0.0.1:9090/1.jpg", true},
      {"http://127.0.0.1:8080/1/picture", "https://pictures.tessaly.example/1.jpg", true},
      {"https://graph.tessaly.example/1/picture", "http://pictures.tessaly.example/1.jpg", false},
      {"https://graph.tessaly.example/1/picture", "http://127.0.0.1/1.jpg", false},
      {"https://graph.tessaly.example/1/picture", "https://localhost/1.jpg", false},
      {"https://graph.tessaly.example/1/picture", "https://user:pw@pictures.tessaly.example/1.jpg", false},
      {"https://graph.tessaly.example/1/picture", "https://user@pictures.tessaly.example/1.jpg", false},
      {"https://graph.tessaly.example/1/picture", "file:///etc/passwd", false},
      {"https://graph.tessaly.example/1/picture", "", false},
  };
  for (const auto& c : cases) {
    // An empty string means allowed; otherwise the string is the reason, which the failure message
    // prints.
    EXPECT_EQ(refuseRedirect(c.from, c.to).empty(), c.allowed)
        << c.from << " -> " << c.to << ": " << refuseRedirect(c.from, c.to);
  }
}

TEST(UrlPolicy, HttpsAnywherePlainHttpOnlyToThisMachine) {
  struct Case {
    const char* url;
    bool allowed;
  } cases[] = {
      {"https://www.tessaly.example/accessTessaly/accessDatabase.php?q=1", true},
      {"http://127.0.0.1:8080/x", true},
      {"http://127.9.9.9/x", true},
      {"http://localhost/x", true},
      {"http://[::1]:8080/x", true},
      {"http://tessaly.example/x", false},
      {"http://127.0.0.1.tessaly.example/x", false},
      {"http://10.0.0.1/x", false},
      {"ftp://127.0.0.1/x", false},
      {"file:///etc/passwd", false},
      {"tessaly.example/x", false},
      {"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(refuseUrl(c.url).empty(), c.allowed) << c.url << ": " << refuseUrl(c.url);
}

TEST(UrlPolicy, AServerOnThisMachineNeedsNoNetwork) {
  rt::Loop loop;
  rt::CurlHttp http(loop);
  for (const char* local : {"http://127.0.0.1:8421/x", "https://localhost/x", "http://[::1]/x"}) {
    EXPECT_TRUE(isLoopbackUrl(local)) << local;
    // Asked only for the local addresses; for the others the result could depend on the network of
    // the machine that runs the test.
    EXPECT_TRUE(http.networkAvailableFor(local)) << local;
  }
  for (const char* away : {"https://www.tessaly.example/x", "http://127.0.0.1.tessaly.example/x", "not an address"}) {
    EXPECT_FALSE(isLoopbackUrl(away)) << away;
  }
}

TEST(CurlHttp, WithoutLibcurlEveryRequestFailsNamingItAndTheLoopGoesOn) {
  CurlLibraryLoader missing("libcurl-not-installed.so.4");
  Loop loop;
  // The loader is declared before the backend that uses it, so it is destroyed after it.
  CurlHttp http(loop, CurlHttp::kDefaultTimeout, 100, missing);
  std::vector<std::string> errors;
  for (const char* path : {"/first", "/second"}) {
    http.get(std::string("https://tessaly.example") + path, [&](const HttpResponse& r) {
      EXPECT_EQ(r.status, 0);
      errors.push_back(r.error);
    });
  }
  // Stops as soon as both errors are in, and after 50 frames at the latest; the size check that
  // follows then reports the shortage.
  for (int frame = 1; frame <= 50 && errors.size() < 2; ++frame) loop.runFrame(frame);
  ASSERT_EQ(errors.size(), 2u);
  for (const auto& error : errors) {
    EXPECT_NE(error.find("no requests can be made: cannot open libcurl-not-installed.so.4"), std::string::npos)
        << error;
  }
  // A request sent once the library is known to be missing fails the same way, in the next frame.
  http.get("https://tessaly.example/third", [&](const HttpResponse& r) { errors.push_back(r.error); });
  loop.runFrame(100);
  ASSERT_EQ(errors.size(), 3u);
  EXPECT_NE(errors[2].find("libcurl-not-installed.so.4"), std::string::npos) << errors[2];
}

TEST(CurlHttp, PendingListenersGoWithTheBackend) {
  LoopbackServer server(std::nullopt);
  Loop loop;
  bool heard = false;
  {
    // The inner block destroys the backend while its request is still waiting on the silent
    // server. The loop lives on, so the frame run afterwards would deliver anything the backend
    // had left behind in it.
    CurlHttp http(loop);
    http.get(server.url("/never"), [&](const HttpResponse&) { heard = true; });
    loop.runFrame(1);
  }
  loop.runFrame(2);
  EXPECT_FALSE(heard);
}

TEST(FakeHttp, RecordsAndAnswersInTheNextFrameOnce) {
  Loop loop;
  FakeHttp http(loop);
  // An address ending in "auto" is answered by the script; none leaves the request open until the
  // test settles it by its index.
  http.responder = [](const std::string& url) -> std::optional<HttpResponse> {
    if (url.ends_with("auto")) return HttpResponse{.status = 200, .body = "scripted"};
    return std::nullopt;
  };
  std::vector<std::string> heard;
  http.get("https://a/auto", [&](const HttpResponse& r) { heard.push_back(r.body); });
  http.get("https://a/manual", [&](const HttpResponse& r) { heard.push_back(r.error); });
  EXPECT_TRUE(heard.empty());
  // The first outcome wins: request 1 is failed and then answered within the same frame, and its
  // listener hears only "unreachable". Both calls come before runFrame, so neither may reach the
  // listener directly.
  http.fail(1, "unreachable");
  http.answer(1, "too late");
  loop.runFrame(1);
  EXPECT_EQ(heard, (std::vector<std::string>{"scripted", "unreachable"}));
  ASSERT_EQ(http.requests().size(), 2u);
  EXPECT_EQ(http.requests()[1].url, "https://a/manual");
  EXPECT_TRUE(http.requests()[1].answered);
}

}  // namespace
}  // namespace rt
