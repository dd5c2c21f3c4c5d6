#pragma once
// The desktop HTTP backend: libcurl's multi interface, stepped once per frame from a frame
// hook of the loop, so transfers proceed while the game runs and answers arrive as events.
// The library is opened at the first request, on a thread of its own (curl_library.h); the
// requests sent meanwhile wait for it, and fail with the reason if it cannot be opened.
// TLS certificates and host names are verified; addresses go through url_policy.h, and so
// does every hop of a redirect a request asks to follow (curl itself follows none).
#include <memory>

#include "runtime/core/clock.h"
#include "runtime/http/http.h"

namespace rt {

class Loop;
class CurlLibraryLoader;

class CurlHttp final : public Http {
 public:
  // A request that has not finished after `timeout` ms, its redirects included, ends with a
  // transport error.
  static constexpr Millis kDefaultTimeout = 30000;

  // `waitPerFrame`: how long a frame may wait for open transfers (headless runs on a virtual
  // clock; 0 in a window, where a frame never blocks). `library`: the process's libcurl unless
  // a test names another.
  explicit CurlHttp(Loop& loop, Millis timeout = kDefaultTimeout, Millis waitPerFrame = 0);
  CurlHttp(Loop& loop, Millis timeout, Millis waitPerFrame, CurlLibraryLoader& library);
  ~CurlHttp() override;

  bool networkAvailable() override;
  bool networkAvailableFor(const std::string& url) override;
  void send(HttpRequest request, HttpListener listener) override;

 private:
  struct Transfers;
  std::shared_ptr<Transfers> transfers_;  // the frame hook holds it weakly
};

}  // namespace rt
