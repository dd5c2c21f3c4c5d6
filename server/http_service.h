#pragma once
// The HTTP side: the two endpoint paths of the game (src/online/db_request.h), a health check
// for load balancers, over HTTPS when a certificate is configured and plain HTTP only on
// loopback. The game's endpoints take GET, and POST with the same fields in a form body for
// statements too long for a request line. Every answer of theirs is JSON that no cache keeps.
// With a web root set, every other path is a file of the web page (static_files.h).
#include <memory>
#include <optional>
#include <string>

#include "server/http_front.h"
#include "server/metrics.h"
#include "server/server_config.h"
#include "server/static_files.h"

namespace tessaly::server {

class Gateway;

class HttpService {
 public:
  HttpService(const ServerConfig& config, Gateway& gateway);

  // Binds the address; the port actually bound (the chosen one when 0 was asked), or -1.
  int bind();
  // Serves until stop(); returns false when serving failed.
  bool serve() { return front_->serve(); }
  void stop() { front_->stop(); }
  std::string scheme() const { return front_->tls() ? "https" : "http"; }
  Metrics& metrics() { return metrics_; }

 private:
  // The answer, counted and written to the access log (method, endpoint, status, size and
  // time: no address, no query, no header, so nothing that names a player).
  HttpResponse answerAndCount(const HttpRequest& request);
  HttpResponse answer(const HttpRequest& request, std::string_view& endpoint);

  const ServerConfig& config_;
  Gateway& gateway_;
  Metrics metrics_;
  std::optional<StaticFiles> page_;
  std::unique_ptr<HttpFront> front_;
};

// The front's settings from the server's.
FrontSettings frontSettings(const ServerConfig& config);

}  // namespace tessaly::server
