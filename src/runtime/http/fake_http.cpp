/*
 * Queues scripted answers and hands them to their listeners from a Network-stage frame hook.
 * send() stores the request and its listener under one index; answer(), fail() and a responder all
 * end in respond(), which moves the listener into the due list for the hook's next run. The state
 * sits in a Script that the hook holds weakly, so the hook does nothing once the client is gone.
 */
#include "runtime/http/fake_http.h"

#include <algorithm>
#include <cctype>

#include "runtime/core/loop.h"

namespace rt {

struct FakeHttp::Script {
  std::vector<Request> requests;
  std::vector<HttpListener> listeners;  // beside requests, same index
  std::vector<std::pair<HttpListener, HttpResponse>> due;

  void deliver() {
    std::vector<std::pair<HttpListener, HttpResponse>> now;
    // Emptied before any listener runs, because a listener may send or answer again and so append
    // to `due`; that answer waits for the next run.
    now.swap(due);
    for (auto& [listener, response] : now) {
      if (listener) listener(response);
    }
  }
};

FakeHttp::FakeHttp(Loop& loop) : script_(std::make_shared<Script>()) {
  loop.addFrameHook(
      [weak = std::weak_ptr<Script>(script_)] {
        if (auto script = weak.lock()) script->deliver();
      },
      Loop::Stage::Network);
}

FakeHttp::~FakeHttp() = default;

void FakeHttp::send(HttpRequest request, HttpListener listener) {
  script_->requests.push_back({request.url, false, std::move(request.headers), std::move(request.formBody),
                               request.followRedirects, request.maxBodyBytes});
  script_->listeners.push_back(std::move(listener));
  if (responder) {
    // The responder's answer belongs to the request just recorded; nullopt leaves it open for a
    // later answer().
    if (auto response = responder(request.url)) respond(script_->requests.size() - 1, std::move(*response));
  }
}

std::optional<std::string> FakeHttp::Request::header(std::string_view name) const {
  const auto same = [](std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
      return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
    });
  };
  for (const auto& [key, value] : headers) {
    if (same(key, name)) return value;
  }
  return std::nullopt;
}

const std::vector<FakeHttp::Request>& FakeHttp::requests() const { return script_->requests; }

void FakeHttp::answer(std::size_t index, std::string body, int status) {
  respond(index, HttpResponse{.status = status, .body = std::move(body)});
}

void FakeHttp::fail(std::size_t index, std::string error) { respond(index, HttpResponse{.error = std::move(error)}); }

void FakeHttp::respond(std::size_t index, HttpResponse response) {
  auto& s = *script_;
  // Answering moves the listener out, so a second answer would find none to call.
  if (index >= s.requests.size() || s.requests[index].answered) return;
  s.requests[index].answered = true;
  s.due.emplace_back(std::move(s.listeners[index]), std::move(response));
}

}  // namespace rt
