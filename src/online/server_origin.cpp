/*
 * Reduces an http or https address to scheme, host and port, and derives from them a comparison
 * key and a file name. Parsing lowers the case and fills in the default port, so different
 * spellings of one server compare equal. A malformed authority yields no origin instead of a
 * partial one.
 */
#include "online/server_origin.h"

#include <algorithm>
#include <cstdio>

namespace tessaly {

namespace {

// Changes ASCII letters only, so the result does not depend on the locale.
std::string lowerCase(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return out;
}

int defaultPort(std::string_view scheme) { return scheme == "https" ? 443 : 80; }

bool hostCharacter(char c) {
  return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' || c == '-' || c == '_';
}

}  // namespace

std::string ServerOrigin::key() const {
  std::string out = scheme + "://" + host;
  if (port != defaultPort(scheme)) out += ":" + std::to_string(port);
  return out;
}

std::string ServerOrigin::secretFileName() const {
  std::string out = "device-secret-" + scheme + "-";
  for (const char c : host) {
    if (hostCharacter(c)) {
      out += c;
    } else {
      // Room for the percent sign, two hex digits and the terminator. The unsigned cast keeps
      // bytes above 127 to two digits; a host of [::1] becomes %5B%3A%3A1%5D.
      char escaped[4];
      std::snprintf(escaped, sizeof escaped, "%%%02X", static_cast<unsigned char>(c));
      out += escaped;
    }
  }
  return out + "-" + std::to_string(port);
}

std::optional<ServerOrigin> serverOriginOf(std::string_view address) {
  const std::size_t mark = address.find("://");
  if (mark == std::string_view::npos) return std::nullopt;
  ServerOrigin origin;
  origin.scheme = lowerCase(address.substr(0, mark));
  if (origin.scheme != "http" && origin.scheme != "https") return std::nullopt;
  std::string_view authority = address.substr(mark + 3);
  // Cutting the path off first keeps an @ inside it from being taken for the end of the user part:
  // host/x@y names host.
  authority = authority.substr(0, authority.find_first_of("/?#"));
  if (const std::size_t at = authority.rfind('@'); at != std::string_view::npos) authority.remove_prefix(at + 1);
  std::string_view host = authority, port;
  // A bracketed IPv6 host contains colons itself, so only what follows the bracket may give the
  // port.
  if (authority.starts_with('[')) {
    const std::size_t close = authority.find(']');
    if (close == std::string_view::npos) return std::nullopt;
    host = authority.substr(0, close + 1);
    const std::string_view rest = authority.substr(close + 1);
    if (!rest.empty() && !rest.starts_with(':')) return std::nullopt;
    if (!rest.empty()) port = rest.substr(1);
  } else if (const std::size_t colon = authority.rfind(':'); colon != std::string_view::npos) {
    host = authority.substr(0, colon);
    port = authority.substr(colon + 1);
  }
  // Splitting a:b:80 at its last colon leaves a:b, which is refused because a colon needs
  // brackets.
  if (host.empty() || (host.find(':') != std::string_view::npos && !host.starts_with('['))) return std::nullopt;
  origin.host = lowerCase(host);
  origin.port = defaultPort(origin.scheme);
  if (!port.empty()) {
    // The five-digit limit keeps std::stoi within int; 99999 passes here and fails the range check
    // below. An empty port, as in "host:", keeps the default.
    if (port.size() > 5 || !std::all_of(port.begin(), port.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      return std::nullopt;
    }
    origin.port = std::stoi(std::string(port));
    if (origin.port < 1 || origin.port > 65535) return std::nullopt;
  }
  return origin;
}

}  // namespace tessaly
