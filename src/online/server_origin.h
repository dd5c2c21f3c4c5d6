#pragma once
// Which server an address names, for keeping one device secret per server: its scheme, host and
// port. Two addresses of one server (another path, upper case, the scheme's own port written
// out) name the same server; anything else is another server, and hears none of its secrets.
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

struct ServerOrigin {
  std::string scheme;  // "http" or "https", lower case
  std::string host;    // lower case; an IPv6 address keeps its brackets
  int port = 0;

  // "https://www.tessaly.example", "http://127.0.0.1:8421": the port only when it is not the
  // scheme's own, so the key of an address written plainly is the address itself.
  std::string key() const;
  // The name of the file that keeps this server's secret where no Secret Service answers:
  // "device-secret-https-www.tessaly.example-443"; bytes a file name should not hold as %XX.
  std::string secretFileName() const;
  bool operator==(const ServerOrigin&) const = default;
};

// The server of an http or https address; none for an address that names none.
std::optional<ServerOrigin> serverOriginOf(std::string_view address);

}  // namespace tessaly
