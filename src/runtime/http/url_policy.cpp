/*
 * Judges an address by the scheme and host parseUrl finds in it, not by its raw text. The redirect
 * check runs the plain check on the destination first, then adds rules that depend on where the
 * redirect came from.
 */
#include "runtime/http/url_policy.h"

#include <string_view>

#include "runtime/http/url_parts.h"

namespace rt {

namespace {

bool isLoopbackHost(std::string_view host) {
  // The brackets belong to the host as the parser returns it for IPv6.
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8; the parser has already turned the host into its normal dotted form.
  return host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

}  // namespace

bool isLoopbackUrl(const std::string& url) {
  const auto parsed = parseUrl(url);
  return parsed && isLoopbackHost(parsed->host);
}

std::string refuseUrl(const std::string& url) {
  const auto parsed = parseUrl(url);
  if (!parsed) return "not a complete address: " + url;
  if (parsed->scheme == "https") return {};
  if (parsed->scheme == "http") {
    if (isLoopbackHost(parsed->host)) return {};
    return "plain HTTP is allowed only to this machine: " + url;
  }
  return "only HTTPS addresses are requested: " + url;
}

std::string refuseRedirect(const std::string& from, const std::string& to) {
  if (std::string refused = refuseUrl(to); !refused.empty()) return refused;
  // refuseUrl has just parsed the same text successfully, so the result is used below without a
  // check.
  const auto parsed = parseUrl(to);
  if (!parsed->user.empty() || !parsed->password.empty()) return "a redirect may not carry a user name or password";
  // A `from` that does not parse counts as elsewhere.
  if (isLoopbackHost(parsed->host) && !isLoopbackUrl(from)) {
    return "a redirect from elsewhere may not lead to this machine: " + to;
  }
  return {};
}

}  // namespace rt
