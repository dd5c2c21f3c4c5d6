#pragma once
// HTTP requests of the game: GET or a form POST, with extra headers and a completion
// listener, and whether the device has a network connection. Answers always arrive on the loop, in a later frame than
// the request, never inside get() and never blocking a frame.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace rt {

struct HttpResponse {
  int status = 0;  // the server's status code; 0 when no answer came
  std::string body;
  std::string error;  // empty when an answer came; otherwise why not (refused, timed out, …)
  bool transportError() const { return !error.empty(); }
};

struct HttpRequest {
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;  // name, value; sent as given
  // A POST when set: sent as application/x-www-form-urlencoded; otherwise a GET.
  std::optional<std::string> formBody;
  // How many redirects a GET follows before its answer is told; 0: a redirect is the answer
  // (statements never follow one). Each hop is a new GET without this request's headers and
  // must pass the address policy itself (url_policy.h, refuseRedirect); past the last hop a
  // further redirect ends the request with an error.
  int followRedirects = 0;
  // The longest body accepted (0: the client's own limit); a longer answer is an error.
  std::size_t maxBodyBytes = 0;
};

using HttpListener = std::function<void(const HttpResponse&)>;

class Http {
 public:
  virtual ~Http() = default;
  virtual bool networkAvailable() = 0;
  // Whether `url` can be reached: a server on this machine needs no network.
  virtual bool networkAvailableFor(const std::string& /*url*/) { return networkAvailable(); }
  // Sends the request; the listener hears the outcome exactly once, unless this object goes
  // first.
  virtual void send(HttpRequest request, HttpListener listener) = 0;
  // A GET without body or extra headers.
  void get(const std::string& url, HttpListener listener) { send(HttpRequest{.url = url}, std::move(listener)); }
};

}  // namespace rt
