/*
 * Splits an address with the page's URL parser, copying the four C strings it hands over into a
 * UrlParts and freeing them.
 */
#include <cstdlib>

#include "runtime/http/url_parts.h"
#include "runtime/web/page.h"

namespace rt {

namespace {

std::string taken(char* text) {
  std::string out = text ? text : "";
  std::free(text);
  return out;
}

}  // namespace

std::optional<UrlParts> parseUrl(const std::string& url) {
  char* parts[4] = {};
  if (!tessaly_parse_url(url.c_str(), parts)) return std::nullopt;
  return UrlParts{taken(parts[0]), taken(parts[1]), taken(parts[2]), taken(parts[3])};
}

}  // namespace rt
