#include "server/http_front.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <openssl/err.h>
#include <openssl/ssl.h>
#include <sys/epoll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "server/geo_locator.h"
#include "server/server_log.h"

namespace tessaly::server {

namespace {

using Clock = std::chrono::steady_clock;
constexpr std::uint64_t kListenKey = 0, kWakeKey = 1;
constexpr std::size_t kReadChunk = 16384;
constexpr int kAcceptsPerTurn = 32;  // so that a burst of connections is spread over the readers

std::string peerAddress(const sockaddr_storage& address) {
  char text[INET6_ADDRSTRLEN] = "";
  if (address.ss_family == AF_INET) {
    inet_ntop(AF_INET, &reinterpret_cast<const sockaddr_in&>(address).sin_addr, text, sizeof text);
  } else if (address.ss_family == AF_INET6) {
    inet_ntop(AF_INET6, &reinterpret_cast<const sockaddr_in6&>(address).sin6_addr, text, sizeof text);
  }
  const std::string normal = normalAddress(text);
  return normal.empty() ? text : normal;
}

std::string sslErrors() {
  std::string out;
  // Draining the queue also empties it for this thread, so old errors do not turn up in a later
  // message.
  while (const unsigned long e = ERR_get_error()) {
    char text[256];
    ERR_error_string_n(e, text, sizeof text);
    if (!out.empty()) out += "; ";
    out += text;
  }
  return out;
}

}  // namespace

// What the caps and the eviction know of a connection, for every reader to see.
struct HttpFront::Seat {
  Reader* reader = nullptr;
  std::uint64_t id = 0;
  std::string peer;
  std::atomic<bool> waiting{true};  // idle, or its request still arriving: it may be evicted
  std::atomic<Clock::rep> waitingSince{0};
  bool seated = true;  // under seatsMutex_: still counted

  void wait(bool now) {
    if (now) waitingSince = Clock::now().time_since_epoch().count();
    waiting = now;
  }
};

// One event loop, with the connections it accepted.
struct HttpFront::Reader {
  int epoll = -1, wake = -1;
  std::unordered_map<std::uint64_t, std::unique_ptr<Connection>> connections;
  Clock::time_point acceptPausedUntil{};
  bool acceptWatched = true;
  std::mutex mutex;  // guards what the workers and the other readers send it
  std::vector<Done> done;
  std::vector<std::uint64_t> evicted;
  std::thread thread;

  ~Reader();
};

struct HttpFront::Connection {
  enum class State { Idle, Reading, Working, Writing, Held };
  enum class Want { Nothing, Read, Write };

  int fd = -1;
  std::uint64_t id = 0;
  Reader* reader = nullptr;
  std::shared_ptr<Seat> seat;
  SSL* ssl = nullptr;
  State state = State::Idle;
  Want tlsWants = Want::Nothing;  // what the TLS layer waits for besides the obvious
  std::uint32_t watched = 0;
  std::string in, out;
  RequestScan scan;  // of the request at the front of `in`
  std::size_t sent = 0;
  Clock::time_point deadline;
  int served = 0;
  bool keepAlive = true;
  bool hungUp = false;     // seen while a worker had the request: closed when the answer comes
  bool continued = false;  // "100 Continue" sent for the request being read
  bool refused = false;    // answered for what it sent: held once the answer is out, not closed

  ~Connection() {
    // SSL_set_fd leaves the descriptor to its owner, so freeing the TLS state does not close it
    // and the next line must.
    if (ssl) SSL_free(ssl);
    if (fd >= 0) ::close(fd);
  }
};

HttpFront::Reader::~Reader() {
  connections.clear();
  if (epoll >= 0) ::close(epoll);
  if (wake >= 0) ::close(wake);
}

HttpFront::HttpFront(FrontSettings settings, Handler handler)
    : settings_(std::move(settings)), handler_(std::move(handler)) {}

HttpFront::~HttpFront() {
  {
    std::lock_guard lock(mutex_);
    workersStop_ = true;
  }
  jobReady_.notify_all();
  for (auto& t : workers_) t.join();
  readers_.clear();
  if (listen_ >= 0) ::close(listen_);
  if (tls_) SSL_CTX_free(tls_);
}

int HttpFront::bind(const std::string& host, int port, std::string& error) {
  if (!settings_.tlsCertificate.empty()) {
    tls_ = SSL_CTX_new(TLS_server_method());
    if (!tls_) return error = "cannot set up TLS: " + sslErrors(), -1;
    SSL_CTX_set_min_proto_version(tls_, TLS1_2_VERSION);
    SSL_CTX_set_mode(tls_, SSL_MODE_ENABLE_PARTIAL_WRITE | SSL_MODE_ACCEPT_MOVING_WRITE_BUFFER);
    if (SSL_CTX_use_certificate_chain_file(tls_, settings_.tlsCertificate.c_str()) != 1 ||
        SSL_CTX_use_PrivateKey_file(tls_, settings_.tlsKey.c_str(), SSL_FILETYPE_PEM) != 1 ||
        SSL_CTX_check_private_key(tls_) != 1) {
      return error = "cannot serve HTTPS: the certificate or key cannot be read: " + sslErrors(), -1;
    }
  }
  addrinfo hints{};
  hints.ai_family = AF_UNSPEC;
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_PASSIVE | AI_NUMERICSERV;
  addrinfo* found = nullptr;
  if (const int e = getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found)) {
    return error = "cannot resolve " + host + ": " + gai_strerror(e), -1;
  }
  std::unique_ptr<addrinfo, decltype(&freeaddrinfo)> addresses(found, freeaddrinfo);
  listen_ = socket(found->ai_family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
  if (listen_ < 0) return error = std::string("cannot make a socket: ") + std::strerror(errno), -1;
  // SO_REUSEADDR lets a restarted server bind while old connections linger in TIME_WAIT; on
  // Linux it never lets two sockets listen on one port. SO_REUSEPORT, which would, stays off.
  const int on = 1;
  setsockopt(listen_, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  if (::bind(listen_, found->ai_addr, found->ai_addrlen) != 0) {
    return error = "cannot bind " + host + ":" + std::to_string(port) + ": " + std::strerror(errno), -1;
  }
  if (::listen(listen_, settings_.listenBacklog) != 0) {
    return error = std::string("cannot listen: ") + std::strerror(errno), -1;
  }
  for (int i = 0; i < std::max(1, settings_.readers); ++i) {
    auto r = std::make_unique<Reader>();
    r->epoll = epoll_create1(EPOLL_CLOEXEC);
    r->wake = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (r->epoll < 0 || r->wake < 0)
      return error = std::string("cannot make an event loop: ") + std::strerror(errno), -1;
    readers_.push_back(std::move(r));
  }
  sockaddr_storage bound{};
  socklen_t length = sizeof bound;
  getsockname(listen_, reinterpret_cast<sockaddr*>(&bound), &length);
  return ntohs(bound.ss_family == AF_INET6 ? reinterpret_cast<sockaddr_in6&>(bound).sin6_port
                                           : reinterpret_cast<sockaddr_in&>(bound).sin_port);
}

FrontCounters HttpFront::counters() const {
  std::lock_guard lock(mutex_);
  return counters_;
}

void HttpFront::wake(Reader& r) {
  const std::uint64_t one = 1;
  [[maybe_unused]] const auto n = ::write(r.wake, &one, sizeof one);
}

void HttpFront::stop() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  for (auto& r : readers_) wake(*r);  // made by bind(), before anyone can call stop()
}

bool HttpFront::serve() {
  if (listen_ < 0 || readers_.empty()) return false;
  {
    std::lock_guard lock(mutex_);
    if (stopping_) return true;
  }
  for (int i = 0; i < settings_.workers; ++i) workers_.emplace_back([this] { work(); });
  for (std::size_t i = 1; i < readers_.size(); ++i) {
    readers_[i]->thread = std::thread([this, &r = *readers_[i]] {
      if (!loop(r)) stop();
    });
  }
  const bool served = loop(*readers_[0]);
  stop();
  for (std::size_t i = 1; i < readers_.size(); ++i) readers_[i]->thread.join();
  return served;
}

bool HttpFront::loop(Reader& r) {
  epoll_event e{};
  e.events = EPOLLIN | EPOLLEXCLUSIVE;  // one reader woken per new connection
  e.data.u64 = kListenKey;
  epoll_ctl(r.epoll, EPOLL_CTL_ADD, listen_, &e);
  e.events = EPOLLIN;
  e.data.u64 = kWakeKey;
  epoll_ctl(r.epoll, EPOLL_CTL_ADD, r.wake, &e);

  std::vector<epoll_event> events(256);
  auto lastSweep = Clock::now();
  for (;;) {
    {
      std::lock_guard lock(mutex_);
      if (stopping_) break;
    }
    const int n = epoll_wait(r.epoll, events.data(), static_cast<int>(events.size()), 50);
    if (n < 0 && errno != EINTR) {
      logLine(std::string("epoll_wait failed: ") + std::strerror(errno));
      return false;
    }
    for (int i = 0; i < n; ++i) {
      const std::uint64_t key = events[static_cast<std::size_t>(i)].data.u64;
      if (key == kListenKey) {
        acceptSome(r);
      } else if (key == kWakeKey) {
        std::uint64_t count = 0;
        [[maybe_unused]] const auto got = ::read(r.wake, &count, sizeof count);
        takeMessages(r);
      } else if (const auto found = r.connections.find(key); found != r.connections.end()) {
        onEvent(*found->second, events[static_cast<std::size_t>(i)].events);
      }
    }
    if (Clock::now() - lastSweep >= std::chrono::milliseconds(50)) {
      sweep(r);
      lastSweep = Clock::now();
    }
  }
  return true;
}

void HttpFront::acceptSome(Reader& r) {
  for (int i = 0; i < kAcceptsPerTurn; ++i) {
    sockaddr_storage address{};
    socklen_t length = sizeof address;
    const int fd = accept4(listen_, reinterpret_cast<sockaddr*>(&address), &length, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
      if (errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM) {
        // Out of descriptors: stop taking connections for a moment rather than spin.
        logLine("out of file descriptors: not accepting for 100 ms");
        r.acceptPausedUntil = Clock::now() + std::chrono::milliseconds(100);
        epoll_ctl(r.epoll, EPOLL_CTL_DEL, listen_, nullptr);
        r.acceptWatched = false;
      }
      return;
    }
    const std::uint64_t id = nextId_++;
    auto seat = seatFor(peerAddress(address), r, id);
    if (!seat) {
      ::close(fd);
      continue;
    }
    {
      std::lock_guard lock(mutex_);
      ++counters_.accepted;
      ++counters_.open;
    }
    const int on = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);  // answers are small: no waiting to fill a packet
    auto c = std::make_unique<Connection>();
    c->fd = fd;
    c->id = id;
    c->reader = &r;
    c->seat = std::move(seat);
    c->deadline = Clock::now() + settings_.keepAlive;
    if (tls_) {
      c->ssl = SSL_new(tls_);
      if (!c->ssl || SSL_set_fd(c->ssl, fd) != 1) {
        ERR_clear_error();
        leaveSeat(*c->seat);
        std::lock_guard lock(mutex_);
        --counters_.open;
        continue;  // the connection's destructor closes it
      }
      SSL_set_accept_state(c->ssl);
    }
    Connection& added = *c;
    r.connections.emplace(id, std::move(c));
    epoll_event e{};
    e.events = EPOLLIN;
    e.data.u64 = id;
    epoll_ctl(r.epoll, EPOLL_CTL_ADD, added.fd, &e);
    added.watched = EPOLLIN;
  }
}

bool HttpFront::uncapped(const std::string& peer) const {
  return std::find(settings_.uncappedAddresses.begin(), settings_.uncappedAddresses.end(), peer) !=
         settings_.uncappedAddresses.end();
}

// A place for a new connection from `peer`, or none (refused, and counted). When every place is
// taken, a newcomer whose address holds fewer than the address holding the most, by at least
// two, takes the place of that address's connection that has waited longest for a request of
// its own (idle, or still arriving). So a flood from a few addresses cannot keep out the others,
// and connections being answered stay. The proxies' addresses are never made to give way, and
// one of theirs counts as holding nothing, since many players come through each.
std::shared_ptr<HttpFront::Seat> HttpFront::seatFor(const std::string& peer, Reader& r, std::uint64_t id) {
  const bool capped = !uncapped(peer);
  std::shared_ptr<Seat> victim;
  enum class Refusal { None, AddressCap, Full } refusal = Refusal::None;
  std::shared_ptr<Seat> seat;
  {
    std::lock_guard lock(seatsMutex_);
    const auto held = perAddress_.find(peer);
    const std::size_t holds = held == perAddress_.end() ? 0 : held->second.size();
    if (capped && holds >= static_cast<std::size_t>(settings_.maxConnectionsPerAddress)) {
      refusal = Refusal::AddressCap;
    } else if (seated_ >= static_cast<std::size_t>(settings_.maxConnections)) {
      std::vector<std::shared_ptr<Seat>>* most = nullptr;
      for (auto& [address, seats] : perAddress_) {
        if (!uncapped(address) && (!most || seats.size() > most->size())) most = &seats;
      }
      if (most && most->size() >= (capped ? holds : 0) + 2) {
        for (const auto& s : *most) {
          if (s->waiting && (!victim || s->waitingSince < victim->waitingSince)) victim = s;
        }
      }
      if (victim) {
        std::erase(*most, victim);
        if (most->empty()) perAddress_.erase(victim->peer);
        victim->seated = false;
        --seated_;
      } else {
        refusal = Refusal::Full;
      }
    }
    if (refusal == Refusal::None) {
      seat = std::make_shared<Seat>();
      seat->reader = &r;
      seat->id = id;
      seat->peer = peer;
      seat->wait(true);
      perAddress_[peer].push_back(seat);
      ++seated_;
    }
  }
  if (victim) evict(victim);
  if (refusal != Refusal::None) {
    std::lock_guard lock(mutex_);
    ++(refusal == Refusal::Full ? counters_.refusedOverLimit : counters_.refusedOverAddressCap);
  }
  return seat;
}

// The victim's place is already given away; its own reader closes it.
void HttpFront::evict(const std::shared_ptr<Seat>& seat) {
  {
    std::lock_guard lock(mutex_);
    ++counters_.evicted;
  }
  Reader& r = *seat->reader;
  {
    std::lock_guard lock(r.mutex);
    r.evicted.push_back(seat->id);
  }
  wake(r);
}

void HttpFront::leaveSeat(Seat& seat) {
  std::lock_guard lock(seatsMutex_);
  if (!seat.seated) return;
  seat.seated = false;
  --seated_;
  const auto held = perAddress_.find(seat.peer);
  if (held == perAddress_.end()) return;
  std::erase_if(held->second, [&](const std::shared_ptr<Seat>& s) { return s.get() == &seat; });
  if (held->second.empty()) perAddress_.erase(held);
}

void HttpFront::onEvent(Connection& c, std::uint32_t events) {
  if (c.state == Connection::State::Working) {
    if (events & (EPOLLHUP | EPOLLERR)) {
      c.hungUp = true;
      epoll_ctl(c.reader->epoll, EPOLL_CTL_DEL, c.fd, nullptr);
      c.watched = 0;
    }
    return;
  }
  if (c.state == Connection::State::Writing) {
    writeTo(c);
    return;
  }
  readFrom(c);
}

// One read per call, whatever else has arrived: the loop comes back to a connection with more
// only after every other ready one has had its read, so no connection holds the reader for long.
void HttpFront::readFrom(Connection& c) {
  char buffer[kReadChunk];
  std::size_t got = 0;
  if (c.ssl) {
    // A TLS record is decrypted whole: what of it did not fit stays pending, with nothing for
    // the socket to report.
    do {
      ERR_clear_error();
      const int n = SSL_read(c.ssl, buffer, sizeof buffer);
      if (n <= 0) {
        const int why = SSL_get_error(c.ssl, n);
        if (why != SSL_ERROR_WANT_READ && why != SSL_ERROR_WANT_WRITE) {
          ERR_clear_error();
          return close(c);
        }
        c.tlsWants = why == SSL_ERROR_WANT_WRITE ? Connection::Want::Write : Connection::Want::Nothing;
        break;
      }
      c.in.append(buffer, static_cast<std::size_t>(n));
      got += static_cast<std::size_t>(n);
    } while (SSL_pending(c.ssl) > 0);
    c.scan.read(got);  // a handshake's flight counts as a read of no bytes
  } else {
    long n = 0;
    do {
      n = ::recv(c.fd, buffer, sizeof buffer, 0);
    } while (n < 0 && errno == EINTR);
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return watch(c);
    if (n <= 0) return close(c);
    c.in.append(buffer, static_cast<std::size_t>(n));
    got = static_cast<std::size_t>(n);
    c.scan.read(got);
  }
  if (c.state == Connection::State::Idle && got > 0) {
    c.state = Connection::State::Reading;
    c.deadline = Clock::now() + settings_.requestDeadline;
  }
  if (c.state == Connection::State::Idle && c.scan.reads > settings_.limits.freeReads) {
    return hold(c, true);  // a TLS handshake that comes in more pieces than any client sends
  }
  takeRequests(c);
}

// Takes the request at the front of the input when it is whole, and watches the connection
// for what it waits for next (the connection may be closed on the way).
void HttpFront::takeRequests(Connection& c) {
  if (c.state != Connection::State::Reading || c.in.empty()) return watch(c);
  HttpRequest request;
  const ParseOutcome outcome = parseArrived(c.in, settings_.limits, c.scan, request);
  if (outcome.kind == ParseOutcome::Kind::Incomplete) {
    maybeContinue(c);
    return watch(c);
  }
  if (outcome.kind == ParseOutcome::Kind::Bad && outcome.status == 408) return hold(c, true);
  if (outcome.kind == ParseOutcome::Kind::Bad) {
    {
      std::lock_guard lock(mutex_);
      ++counters_.malformed;
    }
    c.in.clear();
    c.refused = true;
    HttpResponse refusal{outcome.status, "application/json; charset=utf-8",
                         R"({"success":false,"error":"not a request this server takes"})"};
    return startWriting(c, responseText(refusal, false), false);
  }
  c.in.erase(0, outcome.consumed);
  c.scan = RequestScan{};
  c.scan.bytes = c.in.size();  // what came behind it belongs to the next request
  c.continued = false;
  c.keepAlive = request.keepsAlive() && c.served + 1 < settings_.maxRequestsPerConnection;
  request.peer = c.seat->peer;
  c.state = Connection::State::Working;
  c.seat->wait(false);
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back({c.reader, c.id, std::move(request), c.keepAlive});
  }
  jobReady_.notify_one();
  watch(c);
}

// A client that asked to be told before it sends its body (curl does for bodies over 1 KiB) is
// told at once, rather than after its own wait.
void HttpFront::maybeContinue(Connection& c) {
  if (c.continued || c.scan.headEnd == std::string_view::npos) return;
  if (lowerCase(std::string_view(c.in).substr(0, c.scan.headEnd)).find("\r\nexpect: 100-continue") == std::string::npos)
    return;
  c.continued = true;
  static constexpr std::string_view kContinue = "HTTP/1.1 100 Continue\r\n\r\n";
  if (c.ssl) {
    ERR_clear_error();
    if (SSL_write(c.ssl, kContinue.data(), static_cast<int>(kContinue.size())) <= 0) ERR_clear_error();
  } else {
    [[maybe_unused]] const auto n = ::send(c.fd, kContinue.data(), kContinue.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
  }
}

// A request that has used up its reads is read no further: its connection keeps its place, first
// in line for the eviction, until its deadline answers it 408. What the client goes on sending
// costs the reader nothing, and a client that reconnects finds its address's places taken. A
// refused request's connection comes here once its answer is out, and its deadline only closes it.
void HttpFront::hold(Connection& c, bool outOfReads) {
  if (outOfReads) {
    std::lock_guard lock(mutex_);
    ++counters_.timedOut;
  }
  if (!c.hungUp) epoll_ctl(c.reader->epoll, EPOLL_CTL_DEL, c.fd, nullptr);
  const int little = 4096;  // what the kernel keeps of the unread rest meanwhile
  setsockopt(c.fd, SOL_SOCKET, SO_RCVBUF, &little, sizeof little);
  c.watched = 0;
  c.state = Connection::State::Held;
  c.in = std::string();
  c.seat->waitingSince = 0;
  c.seat->waiting = true;
}

void HttpFront::work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(mutex_);
      jobReady_.wait(lock, [this] { return workersStop_ || !jobs_.empty(); });
      if (workersStop_) return;
      job = std::move(jobs_.front());
      jobs_.pop_front();
    }
    HttpResponse response;
    try {
      response = handler_(job.request);
    } catch (const std::exception& e) {
      logLine(std::string("request failed: ") + e.what());
      response = {500, "application/json; charset=utf-8", R"({"success":false,"error":"the server failed"})"};
    }
    const bool keepAlive = job.keepAlive;
    {
      std::lock_guard lock(job.reader->mutex);
      job.reader->done.push_back({job.connection, responseText(response, keepAlive), keepAlive});
    }
    wake(*job.reader);
  }
}

// The answers the workers finished, and the connections another reader's newcomers evicted.
void HttpFront::takeMessages(Reader& r) {
  std::vector<Done> finished;
  std::vector<std::uint64_t> evicted;
  {
    std::lock_guard lock(r.mutex);
    finished.swap(r.done);
    evicted.swap(r.evicted);
  }
  for (Done& d : finished) {
    const auto found = r.connections.find(d.connection);
    if (found == r.connections.end()) continue;
    Connection& c = *found->second;
    if (c.hungUp) {
      close(c);
      continue;
    }
    startWriting(c, std::move(d.bytes), c.keepAlive);
  }
  for (const std::uint64_t id : evicted) {
    const auto found = r.connections.find(id);
    if (found == r.connections.end()) continue;
    Connection& c = *found->second;
    // A request that arrived meanwhile is answered first.
    if (c.state == Connection::State::Idle || c.state == Connection::State::Reading ||
        c.state == Connection::State::Held) {
      close(c);
    } else {
      c.keepAlive = false;
    }
  }
}

void HttpFront::startWriting(Connection& c, std::string bytes, bool keepAlive) {
  c.out = std::move(bytes);
  c.sent = 0;
  c.keepAlive = c.keepAlive && keepAlive;
  c.state = Connection::State::Writing;
  c.deadline = Clock::now() + settings_.writeDeadline;
  // Must come last: a small answer often goes out at once, and without keep-alive the connection
  // is gone on return.
  writeTo(c);
}

void HttpFront::writeTo(Connection& c) {
  while (c.sent < c.out.size()) {
    const std::size_t left = c.out.size() - c.sent;
    if (c.ssl) {
      ERR_clear_error();
      const int n = SSL_write(c.ssl, c.out.data() + c.sent, static_cast<int>(std::min<std::size_t>(left, 1 << 20)));
      if (n <= 0) {
        const int why = SSL_get_error(c.ssl, n);
        if (why == SSL_ERROR_WANT_READ || why == SSL_ERROR_WANT_WRITE) {
          c.tlsWants = why == SSL_ERROR_WANT_READ ? Connection::Want::Read : Connection::Want::Nothing;
          return watch(c);
        }
        ERR_clear_error();
        return close(c);
      }
      c.sent += static_cast<std::size_t>(n);
    } else {
      const long n = ::send(c.fd, c.out.data() + c.sent, left, MSG_NOSIGNAL);
      if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return watch(c);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return close(c);
      c.sent += static_cast<std::size_t>(n);
    }
  }
  finishedWriting(c);
}

void HttpFront::finishedWriting(Connection& c) {
  if (c.refused) {
    c.deadline = Clock::now() + settings_.requestDeadline;
    return hold(c, false);
  }
  if (!c.keepAlive) return close(c);
  ++c.served;
  c.out.clear();
  c.sent = 0;
  c.tlsWants = Connection::Want::Nothing;
  c.seat->wait(true);
  c.state = c.in.empty() ? Connection::State::Idle : Connection::State::Reading;
  c.deadline = Clock::now() + (c.in.empty() ? settings_.keepAlive : settings_.requestDeadline);
  // What came in behind the answered request, and what the TLS layer may hold already.
  if (c.in.empty()) return readFrom(c);
  takeRequests(c);
}

void HttpFront::watch(Connection& c) {
  std::uint32_t wanted = 0;
  using S = Connection::State;
  if (c.state == S::Idle || c.state == S::Reading) {
    wanted = EPOLLIN | (c.tlsWants == Connection::Want::Write ? EPOLLOUT : 0u);
  } else if (c.state == S::Writing) {
    wanted = EPOLLOUT | (c.tlsWants == Connection::Want::Read ? EPOLLIN : 0u);
  }
  if (wanted == c.watched || c.hungUp) return;
  epoll_event e{};
  e.events = wanted;
  e.data.u64 = c.id;
  epoll_ctl(c.reader->epoll, EPOLL_CTL_MOD, c.fd, &e);
  c.watched = wanted;
}

void HttpFront::answerNow(Connection& c, int status) {
  if (c.ssl) return;  // a TLS record cannot be squeezed in half-way; the connection just closes
  const std::string text = responseText(
      {status, "application/json; charset=utf-8", R"({"success":false,"error":"the request did not arrive in time"})"},
      false);
  [[maybe_unused]] const auto n = ::send(c.fd, text.data(), text.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
}

// Destroys the connection: nothing may touch `c` afterwards.
void HttpFront::close(Connection& c) {
  if (!c.hungUp && c.state != Connection::State::Held) epoll_ctl(c.reader->epoll, EPOLL_CTL_DEL, c.fd, nullptr);
  leaveSeat(*c.seat);
  {
    std::lock_guard lock(mutex_);
    --counters_.open;
  }
  c.reader->connections.erase(c.id);
}

void HttpFront::sweep(Reader& r) {
  const auto now = Clock::now();
  if (!r.acceptWatched && now >= r.acceptPausedUntil) {
    epoll_event e{};
    e.events = EPOLLIN | EPOLLEXCLUSIVE;
    e.data.u64 = kListenKey;
    epoll_ctl(r.epoll, EPOLL_CTL_ADD, listen_, &e);
    r.acceptWatched = true;
  }
  std::vector<std::uint64_t> expired;
  for (const auto& [id, c] : r.connections) {
    if (c->state != Connection::State::Working && c->deadline <= now) expired.push_back(id);
  }
  for (const std::uint64_t id : expired) {
    Connection& c = *r.connections.at(id);
    if (c.state == Connection::State::Reading || (c.state == Connection::State::Held && !c.refused)) answerNow(c, 408);
    if (c.state == Connection::State::Reading) {
      std::lock_guard lock(mutex_);
      ++counters_.timedOut;
    }
    close(c);
  }
}

}  // namespace tessaly::server
