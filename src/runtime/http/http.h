#pragma once
// HTTP requests of the game: GET with a completion listener, and whether the device has a
// network connection. Answers always arrive on the loop, in a later frame than the request,
// never inside get() and never blocking a frame.
#include <functional>
#include <string>

namespace rt {

struct HttpResponse {
  int status = 0;  // the server's status code; 0 when no answer came
  std::string body;
  std::string error;  // empty when an answer came; otherwise why not (refused, timed out, …)
  bool transportError() const { return !error.empty(); }
};

using HttpListener = std::function<void(const HttpResponse&)>;

class Http {
 public:
  virtual ~Http() = default;
  virtual bool networkAvailable() = 0;
  // Whether `url` can be reached: a server on this machine needs no network.
  virtual bool networkAvailableFor(const std::string& /*url*/) { return networkAvailable(); }
  // Sends a GET without body or extra headers; the listener hears the outcome exactly once,
  // unless this object goes first.
  virtual void get(const std::string& url, HttpListener listener) = 0;
};

}  // namespace rt
