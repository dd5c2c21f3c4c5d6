#include "runtime/http/url_policy.h"

#include <curl/curl.h>

#include <memory>
#include <string_view>

namespace rt {

namespace {

std::string urlPart(CURLU* url, CURLUPart part) {
  char* value = nullptr;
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

}  // namespace

bool isLoopbackUrl(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return false;
  return isLoopbackHost(urlPart(parsed.get(), CURLUPART_HOST));
}

std::string refuseUrl(const std::string& url) {
  std::unique_ptr<CURLU, decltype(&curl_url_cleanup)> parsed(curl_url(), curl_url_cleanup);
  if (!parsed || curl_url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) {
    return "not a complete address: " + url;
  }
  const std::string scheme = urlPart(parsed.get(), CURLUPART_SCHEME);
  if (scheme == "https") return {};
  if (scheme == "http") {
    if (isLoopbackHost(urlPart(parsed.get(), CURLUPART_HOST))) return {};
    return "plain HTTP is allowed only to this machine: " + url;
  }
  return "only HTTPS addresses are requested: " + url;
}

}  // namespace rt
