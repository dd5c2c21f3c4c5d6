#include "server/http_service.h"

#include <httplib.h>

#include "online/db_request.h"
#include "server/gateway.h"
#include "server/geo_locator.h"
#include "server/server_log.h"

namespace tessaly::server {

namespace {

// One q and one checksum, or the request is not the game's.
bool oneEach(const httplib::Request& request) {
  return request.get_param_value_count("q") == 1 && request.get_param_value_count("checksum") == 1;
}

void answerJson(httplib::Response& response, const std::string& body) {
  response.set_content(body, "application/json; charset=utf-8");
}

}  // namespace

HttpService::HttpService(const ServerConfig& config, Gateway& gateway) : config_(config) {
  if (!config.tlsCertificate.empty()) {
    tls_ = true;
    server_ = std::make_unique<httplib::SSLServer>(config.tlsCertificate.c_str(), config.tlsKey.c_str());
  } else {
    server_ = std::make_unique<httplib::Server>();
  }
  httplib::Server& s = *server_;
  const int threads = config.threads;
  s.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  s.set_read_timeout(10);
  s.set_write_timeout(10);
  s.set_keep_alive_timeout(30);
  s.set_tcp_nodelay(true);      // answers are small: waiting to fill a packet only adds latency
  s.set_payload_max_length(0);  // a GET has no body
  s.set_default_headers({{"Cache-Control", "no-store"}, {"X-Content-Type-Options", "nosniff"}});

  const std::vector<std::string> trusted = config.trustedProxies;
  const std::string header = config.forwardedForHeader;
  auto caller = [trusted, header](const httplib::Request& request) {
    return callerAddress(request.remote_addr, request.get_header_value(header), trusted);
  };

  s.Get("/" + std::string(kDatabasePath),
        [&gateway, caller](const httplib::Request& request, httplib::Response& response) {
          if (!oneEach(request)) {
            response.status = 400;
            return answerJson(response, R"({"success":false,"error":"q and checksum, once each"})");
          }
          const DeviceCredentials who{request.get_header_value(kProtocolHeader) == kProtocolWithSecrets,
                                      request.get_header_value(kSecretHeader)};
          answerJson(response, gateway.accessDatabase(request.get_param_value("q"), request.get_param_value("checksum"),
                                                      caller(request), who));
        });
  s.Get("/" + std::string(kLocationPath),
        [&gateway, caller](const httplib::Request& request, httplib::Response& response) {
          if (!oneEach(request)) {
            response.status = 400;
            return answerJson(response, R"({"success":false,"error":"q and checksum, once each"})");
          }
          answerJson(response, gateway.location(request.get_param_value("q"), request.get_param_value("checksum"),
                                                caller(request)));
        });
  s.Get("/healthz",
        [](const httplib::Request&, httplib::Response& response) { response.set_content("ok\n", "text/plain"); });
  s.set_error_handler([](const httplib::Request&, httplib::Response& response) {
    if (response.body.empty()) answerJson(response, R"({"success":false,"error":"not an endpoint of this server"})");
  });
}

HttpService::~HttpService() = default;

int HttpService::bind() {
  if (!server_->is_valid()) {
    logLine("cannot serve HTTPS: the certificate or key cannot be read");
    return -1;
  }
  if (config_.port == 0) return server_->bind_to_any_port(config_.listen);
  return server_->bind_to_port(config_.listen, config_.port) ? config_.port : -1;
}

bool HttpService::serve() { return server_->listen_after_bind(); }

void HttpService::stop() { server_->stop(); }

}  // namespace tessaly::server
