#pragma once
// Requests to the maker's server, and what the game does when the device has no connection.
#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tessaly {

struct NetworkEvent {
  std::string url;
  std::string response;  // the answer's text; empty after a transport error
  bool isError = false;  // no answer came (refused, unreachable, timed out)
  int status = 0;
};

struct NetworkRequest {
  std::optional<std::string> id;
  std::string url;
  std::vector<std::pair<std::string, std::string>> headers;
  std::optional<std::string> formBody;  // a POST of this form when set, else a GET
  std::size_t maxBodyBytes = 0;         // a longer answer is not received (0: the transport's limit)
  std::function<void(const NetworkEvent&)> listener;
  std::function<void()> onError;  // called 50 ms later when the device has no connection
};

// Sends the request when the device has a connection; returns the request's id when it has one.
std::optional<std::string> networkRequest(NetworkRequest request);

// Remembers for this run that a request found no connection.
void showNoInternetNotice();

}  // namespace tessaly
