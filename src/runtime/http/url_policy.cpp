/*
 * Splits addresses with libcurl's URL parser and judges them by scheme, host and credentials. A
 * refusal comes back as its reason, an empty string meaning allowed; refuseRedirect() puts the
 * target through refuseUrl() before adding its own rules.
 */
#include "runtime/http/url_policy.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace rt {

namespace {

std::string urlPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
  // A part the address lacks, such as the user name, is reported as an error and becomes an empty
  // string here.
  if (curl_url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
  std::string out(value);
  curl_free(value);
  return out;
}

bool isLoopbackHost(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // 127.0.0.0/8; curl has already turned the host into its normal dotted form.
  return host.starts_with("127.") && host.find_first_not_of("0123456789.") == std::string_view::npos;
}

using ParsedUrl = std::unique_ptr<CURLU, decltype(&curl_url_cleanup)>;

ParsedUrl parse(const std::string& url) {
  ParsedUrl parsed(curl_url(), curl_url_cleanup);
  // With no flags set, curl guesses no scheme: "example.com/a" fails to parse and yields null.
  if (parsed && curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) parsed.reset();
  return parsed;
}

}  // namespace

bool isLoopbackUrl(const std::string& url) {
  const ParsedUrl parsed = parse(url);
  return parsed && isLoopbackHost(urlPart(parsed.get(), CURLUPART_HOST));
}

std::string refuseUrl(const std::string& url) {
  const ParsedUrl parsed = parse(url);
  if (!parsed) return "not a complete address: " + url;
  const std::string scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
  if (scheme == "https") return {};
  if (scheme == "http") {
    if (isLoopbackHost(urlPart(parsed.get(), CURLUPART_HOST))) return {};
    return "plain HTTP is allowed only to this machine: " + url;
  }
  return "only HTTPS addresses are requested: " + url;
}

std::string refuseRedirect(const std::string& from, const std::string& to) {
  // A target that does not parse is refused here, before its parts are read below.
  if (std::string refused = refuseUrl(to); !refused.empty()) return refused;
  const ParsedUrl parsed = parse(to);
  if (!urlPart(parsed.get(), CURLUPART_USER).empty() || !urlPart(parsed.get(), CURLUPART_PASSWORD).empty()) {
    return "a redirect may not carry a user name or password";
  }
  if (isLoopbackHost(urlPart(parsed.get(), CURLUPART_HOST)) && !isLoopbackUrl(from)) {
    return "a redirect from elsewhere may not lead to this machine: " + to;
  }
  return {};
}

}  // namespace rt
