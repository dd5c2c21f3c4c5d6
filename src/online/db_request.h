#pragma once
// The request that carries one command: endpoint, query and checksum. The server host, the
// checksum multiplier and the location request token are deployment settings:
//   serverPrefix          first part of the host ("https://www."); onlineState.serverPrefix wins when set
//   serverDomain          the rest of the host ("tessaly.example", or "127.0.0.1:8080")
//   checksumMultiplier    positive whole number shared with the server
//   locationRequestToken  text sent to the location endpoint in place of a statement
// A host given without a scheme is reached over HTTPS.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "online/statements.h"

namespace tessaly {

inline constexpr std::string_view kDatabasePath = "accessTessaly/accessDatabase.php";
inline constexpr std::string_view kLocationPath = "accessTessaly/returnIPandLocation.php";

// A statement longer than this goes in the body of a POST: addresses that long are cut or
// refused on the way by some proxies.
inline constexpr std::size_t kLongestStatementInAddress = 2000;

struct DBRequest {
  std::string text;      // the statement, or the location request token
  std::string server;    // the server's address (serverAddress() when the request was built)
  std::string endpoint;  // address of the script, ending in "?"
  std::string query;     // "q=" + urlencode(text) + "&checksum=" + checksum
  std::uint64_t checksum = 0;
  bool toDatabase = true;  // false for the location script, which hears no device secret
  // A transfer code is a proof: it goes in the body, which no address log along the way keeps.
  bool carriesTransferCode = false;
  std::string url() const { return endpoint + query; }
  bool goesByPost() const { return toDatabase && (carriesTransferCode || text.size() > kLongestStatementInAddress); }
  // The script's address without the query, where a POST goes.
  std::string postUrl() const { return endpoint.ends_with('?') ? endpoint.substr(0, endpoint.size() - 1) : endpoint; }
};

// The bytes of "q=" followed by the text before encoding, times the multiplier.
std::uint64_t queryChecksum(std::string_view text, std::uint64_t multiplier);

std::string serverAddress();

// The request of a command from the values of this moment; none (logged) when the command has
// nothing to send or the settings do not allow a request.
std::optional<DBRequest> buildDBRequest(int position, const StatementInputs& inputs = {});

}  // namespace tessaly
