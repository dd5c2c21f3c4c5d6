#pragma once
// Where an address is: country, city-and-state and coordinates. A MaxMind-format database
// (GeoLite2 or GeoIP2 City or Country, .mmdb, read through libmaxminddb) is asked first; the
// legacy GeoIP files (Debian's geoip-database, countries only, offline) answer what it does
// not. Without a database only the address itself is known.
#include <mutex>
#include <optional>
#include <string>
#include <vector>

typedef struct GeoIPTag GeoIP;
struct MMDB_s;

namespace tessaly::server {

struct Place {
  std::string country;       // ISO 3166 code, "US"
  std::string cityAndState;  // "Springfield, Illinois", or the city alone
  bool coordinates = false;
  std::string latitude, longitude;  // decimal degrees as text, as the player's record keeps them
};

class GeoLocator {
 public:
  GeoLocator() = default;
  ~GeoLocator();
  GeoLocator(const GeoLocator&) = delete;
  GeoLocator& operator=(const GeoLocator&) = delete;

  // Opens the MaxMind-format database and the legacy ones for IPv4 and IPv6 (any may be empty);
  // false with `error` when a named file cannot be opened.
  bool open(const std::string& maxmindFile, const std::string& v4File, const std::string& v6File, std::string& error);
  std::optional<Place> locate(const std::string& address) const;

 private:
  std::optional<Place> fromMaxmind(const std::string& address) const;

  MMDB_s* maxmind_ = nullptr;  // its lookups are safe from several threads
  GeoIP* v4_ = nullptr;
  GeoIP* v6_ = nullptr;
  mutable std::mutex mutex_;  // the library's lookups share state inside the handle
};

// The caller's address: the connection's peer, or, when the peer is a trusted proxy, the
// address the proxies say they forward for (the forwarding header read from its end, past
// every trusted proxy). An entry that is not an address ends the walk.
std::string callerAddress(const std::string& peer, const std::string& forwardedFor,
                          const std::vector<std::string>& trustedProxies);

// The address in its usual form ("::ffff:1.2.3.4" is 1.2.3.4), or empty when it is none.
std::string normalAddress(const std::string& text);

}  // namespace tessaly::server
