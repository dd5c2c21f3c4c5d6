#pragma once
// The two endpoints behind HTTP: the statement gateway (accessDatabase.php) and the location
// (returnIPandLocation.php). Each takes the request's q and checksum and gives the answer's
// text. The gateway never runs the text it receives: it recognises the statement's form, reads
// its values back and runs the server's own prepared statements with those values bound.
#include <cstdint>
#include <string>

#include "server/access_guard.h"
#include "server/database.h"
#include "server/device_secret.h"

namespace tessaly::server {

class GeoLocator;

struct GatewaySettings {
  std::uint64_t checksumMultiplier = 0;
  std::string locationRequestToken;
  bool unclaimedRowsOpen = true;
};

class Gateway {
 public:
  Gateway(GatewaySettings settings, Database& database, const GeoLocator& geo);

  std::string accessDatabase(const std::string& q, const std::string& checksum, const std::string& caller,
                             const DeviceCredentials& who = {});
  std::string location(const std::string& q, const std::string& checksum, const std::string& callerAddress);

  // The byte count of "q=" and the text, times the multiplier, written in decimal.
  bool checksumMatches(const std::string& q, const std::string& checksum) const;

 private:
  std::string refuse(const std::string& why, const std::string& q, const std::string& caller);

  GatewaySettings settings_;
  ConnectionPool pool_;
  AccessGuard guard_;
  const GeoLocator& geo_;
};

// The text the client looks for when its checksum is not accepted.
inline constexpr const char* kInvalidChecksum = "InvalidChecksumException";

}  // namespace tessaly::server
