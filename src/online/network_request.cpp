#include "online/network_request.h"

#include "base/diagnostics.h"
#include "base/go2.h"
#include "online/online_state.h"
#include "runtime/http/http.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {
constexpr const char* kNoConnection = "No Network Connection";
}

std::optional<std::string> networkRequest(NetworkRequest request) {
  auto& http = rt::app().http();
  if (!http.networkAvailableFor(request.url)) {
    zprint('W', "---- No Network Connection:", request.url);
    onlineState.webListenerString = kNoConnection;
    go2(Step(50, "network request without connection", std::move(request.onError)));
    return request.id;
  }
  if (onlineState.webListenerString == kNoConnection) onlineState.webListenerString = " ";
  ++onlineState.numberOfNetworkRequests;
  zprint('W', "networkRequest #", onlineState.numberOfNetworkRequests, ": ", request.url);
  const std::string url = request.url;
  http.send(rt::HttpRequest{.url = url,
                            .headers = std::move(request.headers),
                            .formBody = std::move(request.formBody),
                            .maxBodyBytes = request.maxBodyBytes},
            [url, listener = std::move(request.listener)](const rt::HttpResponse& answer) {
              if (answer.transportError()) zprint('W', "---- Network error: ", answer.error, " for ", url);
              if (listener) listener(NetworkEvent{url, answer.body, answer.transportError(), answer.status});
            });
  return request.id;
}

void showNoInternetNotice() { onlineState.noInternet = 1; }

}  // namespace tessaly
