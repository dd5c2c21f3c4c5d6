#pragma once
// A plain HTTP server on the loopback address, on a thread of its own, for tests of real
// downloads: each path answers with bytes the test sets, written as they are (status line and
// headers included) and then the connection closes, so a test can also send a broken answer.
#include <atomic>
#include <map>
#include <mutex>
#include <string>
#include <thread>

namespace tessaly::testing {

class LocalHttpServer {
 public:
  LocalHttpServer();
  ~LocalHttpServer();
  LocalHttpServer(const LocalHttpServer&) = delete;
  LocalHttpServer& operator=(const LocalHttpServer&) = delete;

  bool started() const { return port_ > 0; }
  // "http://127.0.0.1:PORT"
  std::string address() const;
  // The whole answer for GET `path`; unknown paths answer 404.
  void setRaw(const std::string& path, std::string raw);
  // A 200 answer with this body and its true length.
  void setBody(const std::string& path, const std::string& body, const std::string& type = "image/jpeg");
  int requestsFor(const std::string& path) const;
  // The request line and headers of the last GET of `path`; empty when none came.
  std::string lastRequestHead(const std::string& path) const;

 private:
  void serve();
  int listener_ = -1;
  int port_ = 0;
  std::atomic<bool> stopping_{false};
  mutable std::mutex mutex_;
  std::map<std::string, std::string> answers_;
  std::map<std::string, int> requests_;
  std::map<std::string, std::string> heads_;
  std::thread thread_;
};

}  // namespace tessaly::testing
