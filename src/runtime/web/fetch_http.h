#pragma once
// HTTP through the browser's fetch(). The browser decides what a page may do: it follows
// redirects itself, without showing their hops, and sets some headers of its own; see
// docs/platforms.md. What can be kept of the desktop's rules is kept: the address policy
// before a request and on the address an answer finally came from, a request that follows no
// redirect takes none, the size limit while the body arrives, and the timeout.
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "runtime/core/clock.h"
#include "runtime/http/http.h"

namespace rt {

class Loop;

class FetchHttp final : public Http {
 public:
  static constexpr Millis kDefaultTimeout = 30000;
  explicit FetchHttp(Loop& loop, Millis timeout = kDefaultTimeout);
  ~FetchHttp() override;

  bool networkAvailable() override;
  bool networkAvailableFor(const std::string& url) override;
  void send(HttpRequest request, HttpListener listener) override;

  // The page's answer to request `id`; `finalUrl` is where a followed redirect led, else empty.
  void finished(int id, HttpResponse response, const std::string& finalUrl);

 private:
  struct Pending {
    HttpListener listener;
    std::string url;
    bool followsRedirects = false;
  };
  void handBack();
  Millis timeout_;
  int nextId_ = 1;
  std::map<int, Pending> running_;
  std::vector<std::pair<HttpListener, HttpResponse>> done_;  // told at the next frame
  std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace rt
