/*
 * Turns each HTTP request into one response, chosen by its path: health and metrics, the two game
 * endpoints, then the web page or a 404. HttpFront calls answerAndCount for a request, which times
 * answer(), counts the result and may log it. answer() checks the request step by step and hands
 * the fields of a game request to the Gateway, whose JSON becomes the body. It also names the
 * endpoint through a reference, from fixed words rather than the path sent, so callers cannot add
 * names to the metrics.
 */
#include "server/http_service.h"

#include <cstdio>

#include "online/db_request.h"
#include "server/gateway.h"
#include "server/geo_locator.h"
#include "server/server_log.h"

namespace tessaly::server {

namespace {

HttpResponse json(int status, std::string body) { return {status, "application/json; charset=utf-8", std::move(body)}; }

// Fields keeps repeated names, so a name sent in both the query and the body counts as 2.
std::size_t countOf(const Fields& fields, std::string_view name) {
  std::size_t n = 0;
  for (const auto& [key, value] : fields) n += key == name;
  return n;
}

// Gives the first match, and the same empty string for a missing name as for an empty value.
// answer() therefore calls it after countOf has found the name exactly once.
std::string valueOf(const Fields& fields, std::string_view name) {
  for (const auto& [key, value] : fields) {
    if (key == name) return value;
  }
  return "";
}

}  // namespace

FrontSettings frontSettings(const ServerConfig& c) {
  FrontSettings f;
  f.workers = c.threads;
  f.readers = c.readerThreads;
  f.maxConnections = c.maxConnections;
  f.maxConnectionsPerAddress = c.maxConnectionsPerAddress;
  // A proxy brings many callers over one address, so the cap per address would hit them all
  // together.
  f.uncappedAddresses = c.trustedProxies;
  // Multiplying before the cast keeps a fraction of a second: 0.5 becomes 500 ms, not 0.
  f.keepAlive = std::chrono::milliseconds(static_cast<long>(c.keepAliveSeconds * 1000));
  f.requestDeadline = std::chrono::milliseconds(static_cast<long>(c.requestTimeoutSeconds * 1000));
  f.writeDeadline = std::chrono::milliseconds(static_cast<long>(c.writeTimeoutSeconds * 1000));
  f.maxRequestsPerConnection = c.maxRequestsPerConnection;
  f.listenBacklog = c.listenBacklog;
  f.limits.requestLineBytes = c.maxRequestLineBytes;
  f.limits.bodyBytes = c.maxBodyBytes;
  f.tlsCertificate = c.tlsCertificate;
  f.tlsKey = c.tlsKey;
  return f;
}

// The config and the gateway are kept as references and must outlive this object. front_ is the
// last member declared, so it is destroyed first, while the metrics and the page its handler uses
// still exist.
HttpService::HttpService(const ServerConfig& config, Gateway& gateway)
    : config_(config),
      gateway_(gateway),
      front_(std::make_unique<HttpFront>(frontSettings(config),
                                         [this](const HttpRequest& request) { return answerAndCount(request); })) {
  if (config.webRoot.empty()) return;
  std::string error;
  page_.emplace();
  if (!page_->open(config.webRoot, error)) {
    logLine(error + ": no web page is served");
    // An empty page_ is what answer() tests, so after a failed open the other paths get the 404
    // and the game endpoints still work.
    page_.reset();
  }
}

int HttpService::bind() {
  std::string error;
  const int port = front_->bind(config_.listen, config_.port, error);
  if (port < 0) logLine(error);
  return port;
}

HttpResponse HttpService::answerAndCount(const HttpRequest& request) {
  const auto started = std::chrono::steady_clock::now();
  // Stays "other" when answer() finds neither an endpoint nor a page. The view points at string
  // literals, so it is still valid after the call.
  std::string_view endpoint = "other";
  const HttpResponse response = answer(request, endpoint);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  metrics_.countRequest(endpoint, response.status, seconds);
  if (config_.accessLog) {
    // The method as it came (a token: no spaces, nothing unprintable), cut short.
    const std::string method = loggable(request.method, 16);
    char line[160];
    // A string_view need not end in a zero byte, so its length is passed too. A head-only response
    // logs size 0 whatever its body holds, and 0.0032 seconds is written as 3.2ms.
    std::snprintf(line, sizeof line, "access %s %.*s %d %zu %.1fms", method.c_str(), static_cast<int>(endpoint.size()),
                  endpoint.data(), response.status, response.headOnly ? 0 : response.body.size(), seconds * 1000);
    logLine(line);
  }
  return response;
}

HttpResponse HttpService::answer(const HttpRequest& request, std::string_view& endpoint) {
  const bool database = request.path == "/" + std::string(kDatabasePath);
  const bool location = request.path == "/" + std::string(kLocationPath);
  if (request.path == "/healthz" || request.path == "/metrics") {
    endpoint = request.path == "/healthz" ? "healthz" : "metrics";
    if (request.method != "GET") return json(405, R"({"success":false,"error":"GET only"})");
    if (endpoint == "metrics") {
      return {200, "text/plain; version=0.0.4", metrics_.text(gateway_.counters(), front_->counters())};
    }
    // Load balancers go by the status, so a lost database has to show as 503 and not just in the
    // text.
    if (!gateway_.databaseReachable()) return {503, "text/plain", "database unreachable\n"};
    return {200, "text/plain", "ok\n"};
  }
  if (!database && !location) {
    if (page_) {
      endpoint = "page";
      return page_->answer(request);
    }
    return json(404, R"({"success":false,"error":"not an endpoint of this server"})");
  }
  endpoint = database ? "database" : "location";
  if (request.method != "GET" && request.method != "POST") {
    return json(405, R"({"success":false,"error":"GET or POST only"})");
  }
  Fields fields = formFields(request.query);
  if (request.method == "POST") {
    const std::string type = request.header("content-type");
    // A prefix is compared because parameters may follow, as in "; charset=UTF-8".
    if (!type.starts_with("application/x-www-form-urlencoded")) {
      return json(415, R"({"success":false,"error":"the body is a form: application/x-www-form-urlencoded"})");
    }
    // Body fields join those of the query, so q may come in one and checksum in the other; q in
    // both is refused below.
    for (auto& field : formFields(request.body)) fields.push_back(std::move(field));
  }
  if (countOf(fields, "q") != 1 || countOf(fields, "checksum") != 1) {
    return json(400, R"({"success":false,"error":"q and checksum, once each"})");
  }
  const std::string caller =
      callerAddress(request.peer, request.header(lowerCase(config_.forwardedForHeader)), config_.trustedProxies);
  const std::string q = valueOf(fields, "q"), checksum = valueOf(fields, "checksum");
  // The Gateway returns text without a status, so its answer goes out as 200 whatever the JSON
  // says.
  if (location) return json(200, gateway_.location(q, checksum, caller));
  const DeviceCredentials who{request.header(lowerCase(kProtocolHeader)) == kProtocolWithSecrets,
                              request.header(lowerCase(kSecretHeader))};
  return json(200, gateway_.accessDatabase(q, checksum, caller, who));
}

}  // namespace tessaly::server
