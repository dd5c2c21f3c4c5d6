#pragma once
// The HTTP side: the two endpoint paths of the game (src/online/db_request.h) and a health
// check for load balancers, over HTTPS when a certificate is configured and plain HTTP only on
// loopback. Only GET is served; every answer is JSON that no cache keeps.
#include <functional>
#include <memory>
#include <string>

#include "server/server_config.h"

namespace httplib {
class Server;
}

namespace tessaly::server {

class Gateway;

class HttpService {
 public:
  HttpService(const ServerConfig& config, Gateway& gateway);
  ~HttpService();

  // Binds the address; the port actually bound (the chosen one when 0 was asked), or -1.
  int bind();
  // Serves until stop(); returns false when serving failed.
  bool serve();
  void stop();
  std::string scheme() const { return tls_ ? "https" : "http"; }

 private:
  const ServerConfig& config_;
  bool tls_ = false;
  std::unique_ptr<httplib::Server> server_;
};

}  // namespace tessaly::server
