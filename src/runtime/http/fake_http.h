#pragma once
// A scripted HTTP transport for tests: records every request and answers only when the
// test says so (or from a responder), in the next frame of the loop, like the real one.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "runtime/http/http.h"

namespace rt {

class Loop;

class FakeHttp final : public Http {
 public:
  struct Request {
    std::string url;
    bool answered = false;
    std::vector<std::pair<std::string, std::string>> headers;
    std::optional<std::string> formBody;  // set for a POST
    int followRedirects = 0;
    std::size_t maxBodyBytes = 0;
    bool isPost() const { return formBody.has_value(); }
    // The value of the header `name` (case-insensitive), or nothing when it was not sent.
    std::optional<std::string> header(std::string_view name) const;
  };

  explicit FakeHttp(Loop& loop);
  ~FakeHttp() override;

  bool networkAvailable() override { return online; }
  void send(HttpRequest request, HttpListener listener) override;

  bool online = true;
  // Consulted for each new request; an answer it gives is delivered like answer().
  std::function<std::optional<HttpResponse>(const std::string& url)> responder;

  const std::vector<Request>& requests() const;
  // Answers request `index` (counted from 0 in the order sent) in the next frame; a request
  // is answered once, later calls for it are ignored.
  void answer(std::size_t index, std::string body, int status = 200);
  void fail(std::size_t index, std::string error);
  void respond(std::size_t index, HttpResponse response);

 private:
  struct Script;
  std::shared_ptr<Script> script_;  // the frame hook holds it weakly
};

}  // namespace rt
