#include "runtime/http/fake_http.h"

#include "runtime/core/loop.h"

namespace rt {

struct FakeHttp::Script {
  std::vector<Request> requests;
  std::vector<HttpListener> listeners;  // beside requests, same index
  std::vector<std::pair<HttpListener, HttpResponse>> due;

  void deliver() {
    std::vector<std::pair<HttpListener, HttpResponse>> now;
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

void FakeHttp::get(const std::string& url, HttpListener listener) {
  script_->requests.push_back({url, false});
  script_->listeners.push_back(std::move(listener));
  if (responder) {
    if (auto response = responder(url)) respond(script_->requests.size() - 1, std::move(*response));
  }
}

const std::vector<FakeHttp::Request>& FakeHttp::requests() const { return script_->requests; }

void FakeHttp::answer(std::size_t index, std::string body, int status) {
  respond(index, HttpResponse{.status = status, .body = std::move(body)});
}

void FakeHttp::fail(std::size_t index, std::string error) { respond(index, HttpResponse{.error = std::move(error)}); }

void FakeHttp::respond(std::size_t index, HttpResponse response) {
  auto& s = *script_;
  if (index >= s.requests.size() || s.requests[index].answered) return;
  s.requests[index].answered = true;
  s.due.emplace_back(std::move(s.listeners[index]), std::move(response));
}

}  // namespace rt
