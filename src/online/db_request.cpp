#include "online/db_request.h"

#include <cmath>

#include "base/diagnostics.h"
#include "base/settings.h"
#include "online/db_commands.h"
#include "online/online_state.h"
#include "online/statements.h"
#include "online/url_encode.h"

namespace tessaly {

// The 2 stands for the bytes of "q=": a 10-byte text with multiplier 7 gives (10 + 2) * 7 = 84.
std::uint64_t queryChecksum(std::string_view text, std::uint64_t multiplier) { return (text.size() + 2) * multiplier; }

std::string serverAddress() {
  const std::string prefix =
      onlineState.serverPrefix.empty() ? settings().text("serverPrefix") : onlineState.serverPrefix;
  std::string host = prefix + settings().text("serverDomain");
  if (host.find("://") == std::string::npos) host = "https://" + host;
  return host;
}

std::optional<DBRequest> buildDBRequest(int position, const StatementInputs& inputs) {
  const bool location = position == dbPosition("getLocation");
  DBRequest request;
  if (location) {
    request.text = settings().text("locationRequestToken");
  } else if (auto statement = buildStatement(position, inputs)) {
    request.text = std::move(*statement);
  } else {
    return std::nullopt;
  }
  const double multiplier = settings().number("checksumMultiplier");
  if (!(multiplier >= 1) || std::trunc(multiplier) != multiplier || multiplier > 1e9) {
    zprint('D', "ERROR - the setting checksumMultiplier is not a positive whole number");
    return std::nullopt;
  }
  request.toDatabase = !location;
  request.carriesTransferCode = position == dbPosition("redeemTransferCode");
  request.server = serverAddress();
  request.endpoint = request.server + "/" + std::string(location ? kLocationPath : kDatabasePath) + "?";
  request.checksum = queryChecksum(request.text, static_cast<std::uint64_t>(multiplier));
  request.query = "q=" + urlencode(request.text) + "&checksum=" + std::to_string(request.checksum);
  return request;
}

}  // namespace tessaly
