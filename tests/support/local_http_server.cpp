/*
 * Listens on a loopback port and answers one connection at a time on its own thread. Tests fill
 * the table of answers and read back the request counts and heads, while the serving thread looks
 * up and records under the same mutex. If the setup fails, the port stays 0 and no thread starts.
 */
#include "support/local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace tessaly::testing {

LocalHttpServer::LocalHttpServer() {
  listener_ = socket(AF_INET, SOCK_STREAM, 0);
  if (listener_ < 0) return;
  // The port is left at zero, so the system picks a free one and getsockname reads it back.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof address;
  if (bind(listener_, reinterpret_cast<sockaddr*>(&address), length) != 0 || listen(listener_, 16) != 0 ||
      getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return;
  }
  port_ = ntohs(address.sin_port);
  thread_ = std::thread([this] { serve(); });
}

LocalHttpServer::~LocalHttpServer() {
  // The flag is seen once the current poll or connection ends. The listener is closed only after
  // the join, so the thread never polls a closed descriptor.
  stopping_ = true;
  if (thread_.joinable()) thread_.join();
  if (listener_ >= 0) close(listener_);
}

std::string LocalHttpServer::address() const { return "http://127.0.0.1:" + std::to_string(port_); }

void LocalHttpServer::setRaw(const std::string& path, std::string raw) {
  std::lock_guard lock(mutex_);
  answers_[path] = std::move(raw);
}

void LocalHttpServer::setBody(const std::string& path, const std::string& body, const std::string& type) {
  setRaw(path, "HTTP/1.1 200 OK\r\nContent-Type: " + type + "\r\nContent-Length: " + std::to_string(body.size()) +
                   "\r\nConnection: close\r\n\r\n" + body);
}

int LocalHttpServer::requestsFor(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = requests_.find(path);
  return found == requests_.end() ? 0 : found->second;
}

std::string LocalHttpServer::lastRequestHead(const std::string& path) const {
  std::lock_guard lock(mutex_);
  const auto found = heads_.find(path);
  return found == heads_.end() ? std::string() : found->second;
}

void LocalHttpServer::serve() {
  while (!stopping_) {
    pollfd waiting{listener_, POLLIN, 0};
    // The 50 ms limit lets an idle loop look at stopping_ again.
    if (poll(&waiting, 1, 50) <= 0) continue;
    const int client = accept(listener_, nullptr, nullptr);
    if (client < 0) continue;
    std::string request;
    char buffer[4096];
    // Headers may arrive in several pieces, so reading goes on to the blank line; a body is not
    // waited for.
    while (request.find("\r\n\r\n") == std::string::npos) {
      const ssize_t got = recv(client, buffer, sizeof buffer, 0);
      if (got <= 0) break;
      request.append(buffer, static_cast<std::size_t>(got));
    }
    // For "GET /a.jpg HTTP/1.1" start is 4 and the next space is at 10, which leaves the six
    // characters "/a.jpg".
    const auto start = request.find(' ') + 1;
    const std::string path = request.substr(start, request.find(' ', start) - start);
    std::string answer = "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
    {
      // The answer is copied under the lock and sent after its release, so a slow client does not
      // block the test's calls.
      std::lock_guard lock(mutex_);
      ++requests_[path];
      heads_[path] = request.substr(0, request.find("\r\n\r\n"));
      if (const auto found = answers_.find(path); found != answers_.end()) answer = found->second;
    }
    for (std::size_t sent = 0; sent < answer.size();) {
      // send may take only part of the answer, hence the loop. MSG_NOSIGNAL turns a client that
      // has gone into an error instead of a SIGPIPE that would end the test process.
      const ssize_t n = send(client, answer.data() + sent, answer.size() - sent, MSG_NOSIGNAL);
      if (n <= 0) break;
      sent += static_cast<std::size_t>(n);
    }
    shutdown(client, SHUT_RDWR);
    close(client);
  }
}

}  // namespace tessaly::testing
