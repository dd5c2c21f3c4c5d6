#include "runtime/http/curl_http.h"

#include <algorithm>
#include <chrono>
#include <map>
#include <optional>
#include <vector>

#include "runtime/core/loop.h"
#include "runtime/http/curl_library.h"
#include "runtime/http/network_status.h"
#include "runtime/http/url_policy.h"

namespace rt {

namespace {

// An answer larger than this is not an answer of our server; stop reading rather than grow.
constexpr std::size_t kMaxBody = 16 * 1024 * 1024;

using Deadline = std::chrono::steady_clock::time_point;

struct Transfer {
  explicit Transfer(const CurlLibrary& library) : curl(library) {}
  const CurlLibrary& curl;
  CURL* easy = nullptr;
  HttpListener listener;
  std::string url;
  curl_slist* headers = nullptr;
  bool post = false;
  std::string formBody;  // curl reads it in place: it lives as long as the transfer
  std::string body;
  std::size_t maxBody = kMaxBody;
  bool tooLarge = false;
  int redirectsLeft = 0;
  int redirectsAllowed = 0;
  Deadline deadline;  // the whole request's, every hop included
  char error[CURL_ERROR_SIZE] = {};
  ~Transfer() {
    if (easy) curl.easy_cleanup(easy);
    curl.slist_free_all(headers);
  }
};

std::size_t appendBody(char* data, std::size_t size, std::size_t count, void* user) {
  auto& transfer = *static_cast<Transfer*>(user);
  const std::size_t bytes = size * count;
  if (transfer.body.size() + bytes > transfer.maxBody) {
    transfer.tooLarge = true;
    return 0;  // makes curl end the transfer with a write error
  }
  transfer.body.append(data, bytes);
  return bytes;
}

bool isRedirect(long status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Where a finished transfer's redirect leads, when it is one this request follows.
std::optional<std::string> redirectTarget(Transfer& transfer, CURLcode code) {
  if (code != CURLE_OK || transfer.redirectsAllowed == 0) return std::nullopt;
  long status = 0;
  transfer.curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
  char* location = nullptr;  // curl resolves a relative Location against the request's address
  if (!isRedirect(status) || transfer.curl.easy_getinfo(transfer.easy, CURLINFO_REDIRECT_URL, &location) != CURLE_OK ||
      !location) {
    return std::nullopt;
  }
  return std::string(location);
}

HttpResponse outcome(Transfer& transfer, CURLcode code, Millis timeout) {
  HttpResponse response;
  if (code == CURLE_OK) {
    long status = 0;
    transfer.curl.easy_getinfo(transfer.easy, CURLINFO_RESPONSE_CODE, &status);
    response.status = static_cast<int>(status);
    response.body = std::move(transfer.body);
  } else if (code == CURLE_OPERATION_TIMEDOUT) {
    response.error = "no answer within " + std::to_string(static_cast<long>(timeout)) + " ms";
  } else if (transfer.tooLarge) {
    response.error = "answer larger than " + std::to_string(transfer.maxBody) + " bytes";
  } else {
    response.error = transfer.error[0] ? transfer.error : transfer.curl.easy_strerror(code);
  }
  return response;
}

}  // namespace

struct CurlHttp::Transfers {
  explicit Transfers(CurlLibraryLoader& loader) : library(loader) {}
  CurlLibraryLoader& library;
  const CurlLibrary* curl = nullptr;  // once the library is open
  CURLM* multi = nullptr;
  Millis timeout = 0;
  std::map<CURL*, std::unique_ptr<Transfer>> running;
  // Outcomes known before any transfer (refused addresses), told in the next frame.
  std::vector<std::pair<HttpListener, HttpResponse>> refused;
  // Requests sent while the library was still opening, with the time each was sent.
  struct Waiting {
    HttpRequest request;
    HttpListener listener;
    std::chrono::steady_clock::time_point sent;
  };
  std::vector<Waiting> waiting;

  Millis waitPerFrame = 0;

  // Moves every finished transfer's outcome into `done`; a redirect the request follows
  // starts its next hop instead.
  void collect(std::vector<std::pair<HttpListener, HttpResponse>>& done) {
    std::vector<std::unique_ptr<Transfer>> redirected;
    int left = 0;
    while (CURLMsg* message = curl->multi_info_read(multi, &left)) {
      if (message->msg != CURLMSG_DONE) continue;
      auto found = running.find(message->easy_handle);
      if (found == running.end()) continue;
      const CURLcode code = message->data.result;  // the message goes with the handle's removal
      std::unique_ptr<Transfer> transfer = std::move(found->second);
      running.erase(found);
      curl->multi_remove_handle(multi, transfer->easy);
      if (auto target = redirectTarget(*transfer, code)) {
        transfer->url = std::move(*target);
        redirected.push_back(std::move(transfer));
        continue;
      }
      done.emplace_back(std::move(transfer->listener), outcome(*transfer, code, timeout));
    }
    for (auto& from : redirected) follow(*from, done);
  }

  // The next hop of a redirected GET: a new transfer to the address the answer named, with
  // none of the request's headers, within what is left of the request's time.
  void follow(Transfer& from, std::vector<std::pair<HttpListener, HttpResponse>>& done) {
    const char* previous = nullptr;
    curl->easy_getinfo(from.easy, CURLINFO_EFFECTIVE_URL, &previous);
    HttpResponse stopped;
    if (from.redirectsLeft == 0) {
      stopped.error = "more than " + std::to_string(from.redirectsAllowed) + " redirects";
    } else {
      stopped.error = refuseRedirect(previous ? previous : "", from.url);
    }
    if (!stopped.error.empty()) {
      done.emplace_back(std::move(from.listener), std::move(stopped));
      return;
    }
    auto next = std::make_unique<Transfer>(*curl);
    next->listener = std::move(from.listener);
    next->url = from.url;
    next->maxBody = from.maxBody;
    next->redirectsAllowed = from.redirectsAllowed;
    next->redirectsLeft = from.redirectsLeft - 1;
    next->deadline = from.deadline;
    start(std::move(next), done);
  }

  // Sets up and adds a transfer whose address, body, headers and limits are filled in.
  void start(std::unique_ptr<Transfer> transfer, std::vector<std::pair<HttpListener, HttpResponse>>& failed) {
    if (!multi) multi = curl->multi_init();
    CURL* easy = transfer->easy = curl->easy_init();
    if (!easy || !multi) {
      failed.emplace_back(std::move(transfer->listener), HttpResponse{.error = "cannot start a request"});
      return;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(transfer->deadline - std::chrono::steady_clock::now());
    curl->easy_setopt(easy, CURLOPT_URL, transfer->url.c_str());
    if (transfer->post) {
      curl->easy_setopt(easy, CURLOPT_POST, 1L);
      curl->easy_setopt(easy, CURLOPT_POSTFIELDS, transfer->formBody.c_str());
      curl->easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(transfer->formBody.size()));
    } else {
      curl->easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (transfer->headers) curl->easy_setopt(easy, CURLOPT_HTTPHEADER, transfer->headers);
    curl->easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl->easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // hops are followed here, each one checked
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl->easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl->easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max<long>(1, static_cast<long>(left.count())));
    curl->easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl->easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
    curl->easy_setopt(easy, CURLOPT_USERAGENT, "Tessaly");
    curl->easy_setopt(easy, CURLOPT_WRITEFUNCTION, appendBody);
    curl->easy_setopt(easy, CURLOPT_WRITEDATA, transfer.get());
    curl->easy_setopt(easy, CURLOPT_ERRORBUFFER, transfer->error);
    curl->multi_add_handle(multi, easy);
    running.emplace(easy, std::move(transfer));
  }

  // A request as sent, its address checked and its transfer started; the library is open.
  void begin(Waiting sent) {
    if (std::string reason = refuseUrl(sent.request.url); !reason.empty()) {
      refused.emplace_back(std::move(sent.listener), HttpResponse{.error = std::move(reason)});
      return;
    }
    HttpRequest& request = sent.request;
    auto transfer = std::make_unique<Transfer>(*curl);
    transfer->listener = std::move(sent.listener);
    transfer->url = std::move(request.url);
    transfer->deadline = sent.sent + std::chrono::milliseconds(static_cast<long long>(timeout));
    if (request.maxBodyBytes > 0) transfer->maxBody = std::min(request.maxBodyBytes, kMaxBody);
    if (request.formBody) {
      transfer->post = true;
      transfer->formBody = std::move(*request.formBody);
      request.headers.emplace_back("Content-Type", "application/x-www-form-urlencoded");
    } else {
      transfer->redirectsAllowed = transfer->redirectsLeft = std::max(0, request.followRedirects);
    }
    for (const auto& [name, value] : request.headers) {
      curl_slist* more = curl->slist_append(transfer->headers, (name + ": " + value).c_str());
      if (!more) {
        refused.emplace_back(std::move(transfer->listener), HttpResponse{.error = "cannot start a request"});
        return;
      }
      transfer->headers = more;
    }
    start(std::move(transfer), refused);
  }

  // Once the library is open (or has failed to), the requests that waited for it go.
  void beginWaiting(Millis wait) {
    if (waiting.empty() || !library.waitFor(wait)) return;
    curl = library.get();
    std::vector<Waiting> ready;
    ready.swap(waiting);
    for (auto& sent : ready) {
      if (curl) {
        begin(std::move(sent));
      } else {
        refused.emplace_back(std::move(sent.listener),
                             HttpResponse{.error = "no requests can be made: " + library.problem()});
      }
    }
  }

  ~Transfers() {
    for (auto& [easy, transfer] : running) curl->multi_remove_handle(multi, easy);
    running.clear();
    if (multi) curl->multi_cleanup(multi);
  }

  void poll() {
    beginWaiting(waitPerFrame);
    std::vector<std::pair<HttpListener, HttpResponse>> done;
    done.swap(refused);
    if (!running.empty()) {
      // Headless runs wait a little for open transfers, so the virtual clock cannot run ahead
      // of the answers of a real server; windowed runs never block a frame.
      const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double, std::milli>(waitPerFrame);
      for (;;) {
        int stillRunning = 0;
        curl->multi_perform(multi, &stillRunning);
        collect(done);
        if (!done.empty() || running.empty() || waitPerFrame <= 0) break;
        const auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) break;
        curl->multi_poll(multi, nullptr, 0, static_cast<int>(left.count()), nullptr);
      }
    }
    // Listeners run last: they may start new requests.
    for (auto& [listener, response] : done) {
      if (listener) listener(response);
    }
  }
};

CurlHttp::CurlHttp(Loop& loop, Millis timeout, Millis waitPerFrame)
    : CurlHttp(loop, timeout, waitPerFrame, processCurl()) {}

CurlHttp::CurlHttp(Loop& loop, Millis timeout, Millis waitPerFrame, CurlLibraryLoader& library)
    : transfers_(std::make_shared<Transfers>(library)) {
  transfers_->timeout = timeout;
  transfers_->waitPerFrame = waitPerFrame;
  loop.addFrameHook(
      [weak = std::weak_ptr<Transfers>(transfers_)] {
        if (auto transfers = weak.lock()) transfers->poll();
      },
      Loop::Stage::Network);
}

CurlHttp::~CurlHttp() = default;

bool CurlHttp::networkAvailable() { return hasNetworkInterface(); }

// The address is read (by libcurl) only when there is no network to say yes.
bool CurlHttp::networkAvailableFor(const std::string& url) { return networkAvailable() || isLoopbackUrl(url); }

void CurlHttp::send(HttpRequest request, HttpListener listener) {
  auto& t = *transfers_;
  Transfers::Waiting sent{std::move(request), std::move(listener), std::chrono::steady_clock::now()};
  // The first request opens the library; until it is open, requests wait in order.
  if (!t.curl && (!t.waiting.empty() || !t.library.done() || !t.library.get())) {
    t.waiting.push_back(std::move(sent));
    return;
  }
  t.curl = t.library.get();
  t.begin(std::move(sent));
}

}  // namespace rt
