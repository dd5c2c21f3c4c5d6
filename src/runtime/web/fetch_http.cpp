/*
 * Carries each request to the page's fetch and brings its answer back to the listener at a loop
 * frame. send() files the listener in running_ under a fresh id, the page's answer finds it by
 * that id through the exported hook, and finished() moves it to done_. An address refused by the
 * policy goes straight to done_, so both paths end in handBack(), and send() itself calls no
 * listener. The hook reaches only the instance made last.
 */
#include "runtime/web/fetch_http.h"

#include <emscripten.h>

#include <nlohmann/json.hpp>

#include "runtime/core/loop.h"
#include "runtime/http/url_policy.h"
#include "runtime/web/page.h"

namespace rt {

namespace {

// An answer larger than this is not an answer of our server, as on the desktop.
constexpr std::size_t kMaxBody = 16 * 1024 * 1024;

FetchHttp* live = nullptr;  // the page answers through one exported hook

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void tessaly_fetch_finished(int id, int status, const char* data, int size,
                                                            const char* error, const char* finalUrl) {
  if (!live) return;
  HttpResponse response;
  response.status = status;
  response.body.assign(data, static_cast<std::size_t>(size));
  response.error = error;
  live->finished(id, std::move(response), finalUrl);
}

FetchHttp::FetchHttp(Loop& loop, Millis timeout) : timeout_(timeout) {
  live = this;
  // The hook may outlive this object: alive_ dies with it, so the weak pointer fails to lock and
  // `this` is left untouched.
  loop.addFrameHook([this, alive = std::weak_ptr<bool>(alive_)] {
    if (alive.lock()) handBack();
  });
}

FetchHttp::~FetchHttp() {
  if (live == this) live = nullptr;
}

bool FetchHttp::networkAvailable() { return tessaly_browser_online() != 0; }

bool FetchHttp::networkAvailableFor(const std::string& url) { return isLoopbackUrl(url) || networkAvailable(); }

void FetchHttp::send(HttpRequest request, HttpListener listener) {
  if (std::string reason = refuseUrl(request.url); !reason.empty()) {
    done_.emplace_back(std::move(listener), HttpResponse{.error = std::move(reason)});
    return;
  }
  nlohmann::json headers = nlohmann::json::object();
  for (const auto& [name, value] : request.headers) headers[name] = value;
  const int id = nextId_++;
  // A form post follows no redirect, whatever its followRedirects says.
  const bool follows = !request.formBody && request.followRedirects > 0;
  // Filed before the fetch starts, so that an answer finds its entry however soon it comes.
  running_[id] = Pending{std::move(listener), request.url, follows};
  // A limit of 0 means the default, 16 * 1024 * 1024 = 16777216 bytes.
  const std::size_t max = request.maxBodyBytes ? request.maxBodyBytes : kMaxBody;
  const std::string& body = request.formBody ? *request.formBody : std::string();
  tessaly_fetch_start(id, request.url.c_str(), request.formBody ? "POST" : "GET", headers.dump().c_str(),
                      request.formBody ? body.data() : nullptr, static_cast<int>(body.size()), follows ? 1 : 0,
                      static_cast<double>(max), timeout_);
}

void FetchHttp::finished(int id, HttpResponse response, const std::string& finalUrl) {
  auto found = running_.find(id);
  if (found == running_.end()) return;
  Pending pending = std::move(found->second);
  running_.erase(found);
  // The browser followed the hops unseen; where the answer came from must still pass.
  if (!response.transportError() && !finalUrl.empty()) {
    // With redirects off, a non-empty finalUrl is itself the error, and the answer's status and
    // body are dropped.
    std::string refused = pending.followsRedirects ? refuseRedirect(pending.url, finalUrl) : "the answer is a redirect";
    if (!refused.empty()) response = HttpResponse{.error = std::move(refused)};
  }
  done_.emplace_back(std::move(pending.listener), std::move(response));
}

void FetchHttp::handBack() {
  // Listeners may send again; what they send is told at a later frame.
  auto told = std::move(done_);
  // done_ is emptied before the first listener runs, since a refused send() from a listener
  // appends to it.
  done_.clear();
  for (auto& [listener, response] : told) listener(response);
}

}  // namespace rt
