#pragma once
// An address taken apart by the platform's own URL parser, the one its requests go through,
// so the address policy judges what is really requested: curl's on the desktop
// (http/url_parts_curl.cpp), the browser's URL in the page (web/url_parts_web.cpp). Hosts
// come in their normal form (an IPv4 address dotted, lower case).
#include <optional>
#include <string>

namespace rt {

struct UrlParts {
  std::string scheme, host, user, password;
};

// Nothing when `url` is not a complete absolute address.
std::optional<UrlParts> parseUrl(const std::string& url);

}  // namespace rt
