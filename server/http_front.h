#pragma once
// The server's front door: a few reader threads that accept connections and read requests off
// them, each with its own share of the connections, and a pool of workers that answer whole
// requests. A connection costs a worker only while its
// request is being answered, so idle and slow connections cannot take the workers away from
// the others: an idle connection is closed after the keep-alive time, a request that has not
// arrived whole within its deadline after its first byte is answered 408, and an answer that
// cannot be written within its time is dropped. The number of connections is capped, in all
// and per address (the proxies' addresses excepted); when all are taken, a newcomer takes the
// place of the longest-waiting connection of the address that holds the most. A reader
// reads each ready connection once per turn, and a request that comes in more pieces than its
// bytes call for is read no further (MessageLimits) and held until its deadline answers it
// 408, so clients sending small packets cannot keep it from the others. A request refused for
// what it sent (too long, malformed) is answered at once and then held the same way, unread,
// until its deadline closes it: closing at once would free its place for the next connection of
// a client that sends heads without end, and each new connection costs the server far more
// than the reads it saves. The port is bound exclusively: a second server on the same port
// fails to start.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/http_message.h"

typedef struct ssl_ctx_st SSL_CTX;

namespace tessaly::server {

struct FrontSettings {
  int workers = 16;
  int readers = 4;  // threads that accept and read connections, each its own share
  int maxConnections = 1024;
  int maxConnectionsPerAddress = 64;
  std::vector<std::string> uncappedAddresses;  // the trusted proxies: many players behind each
  std::chrono::milliseconds keepAlive{5000};
  std::chrono::milliseconds requestDeadline{10000};
  std::chrono::milliseconds writeDeadline{10000};
  int maxRequestsPerConnection = 1000;
  int listenBacklog = 1024;
  MessageLimits limits;
  std::string tlsCertificate, tlsKey;  // both empty: plain HTTP
};

// What the front counts, for the metrics.
struct FrontCounters {
  std::uint64_t accepted = 0, refusedOverLimit = 0, refusedOverAddressCap = 0, timedOut = 0, malformed = 0;
  std::uint64_t evicted = 0;  // to make room for another address's connection
  std::uint64_t open = 0;
};

class HttpFront {
 public:
  using Handler = std::function<HttpResponse(const HttpRequest&)>;

  HttpFront(FrontSettings settings, Handler handler);
  ~HttpFront();
  HttpFront(const HttpFront&) = delete;
  HttpFront& operator=(const HttpFront&) = delete;

  // Binds and listens; the port bound (the chosen one when 0 was asked), or -1 with `error`.
  int bind(const std::string& host, int port, std::string& error);
  // Serves until stop(); false when serving could not start.
  bool serve();
  // From any thread.
  void stop();
  bool tls() const { return tls_ != nullptr; }
  FrontCounters counters() const;

 private:
  struct Connection;
  struct Reader;
  struct Seat;
  struct Job {
    Reader* reader;
    std::uint64_t connection;
    HttpRequest request;
    bool keepAlive;
  };
  struct Done {
    std::uint64_t connection;
    std::string bytes;
    bool keepAlive;
  };

  bool loop(Reader& r);
  void acceptSome(Reader& r);
  void onEvent(Connection& c, std::uint32_t events);
  void readFrom(Connection& c);
  void takeRequests(Connection& c);
  void maybeContinue(Connection& c);
  void hold(Connection& c, bool outOfReads);
  void startWriting(Connection& c, std::string bytes, bool keepAlive);
  void writeTo(Connection& c);
  void finishedWriting(Connection& c);
  void watch(Connection& c);
  void close(Connection& c);
  void sweep(Reader& r);
  void takeMessages(Reader& r);
  void work();
  void answerNow(Connection& c, int status);
  bool uncapped(const std::string& peer) const;
  std::shared_ptr<Seat> seatFor(const std::string& peer, Reader& r, std::uint64_t id);
  void evict(const std::shared_ptr<Seat>& seat);
  void leaveSeat(Seat& seat);
  static void wake(Reader& r);

  FrontSettings settings_;
  Handler handler_;
  SSL_CTX* tls_ = nullptr;
  int listen_ = -1;
  std::vector<std::unique_ptr<Reader>> readers_;
  std::atomic<std::uint64_t> nextId_{2};  // 0 and 1 mark the listening socket and the wake-up

  // Every open connection by address, for the caps and the eviction; any reader accepts.
  std::mutex seatsMutex_;
  std::unordered_map<std::string, std::vector<std::shared_ptr<Seat>>> perAddress_;
  std::size_t seated_ = 0;

  mutable std::mutex mutex_;  // guards the job queue, stopping, and the counters
  std::condition_variable jobReady_;
  std::deque<Job> jobs_;
  bool stopping_ = false;
  bool workersStop_ = false;
  FrontCounters counters_;
  std::vector<std::thread> workers_;
};

}  // namespace tessaly::server
