/*
 * Splits an address with libcurl's URL API: the whole text is parsed once into a handle, and each
 * part is then copied out of it.
 */
#include <memory>

#include "runtime/http/curl_library.h"
#include "runtime/http/url_parts.h"

namespace rt {

namespace {

std::string urlPart(const CurlLibrary& curl, CURLU* url, CURLUPart part) {
  char* value = nullptr;
  // A part the address lacks, such as a user name, becomes an empty string rather than a failure
  // of the whole parse.
  if (curl.url_get(url, part, &value, 0) != CURLUE_OK || !value) return {};
  std::string out(value);
  // curl allocated the text, so curl's own free releases it, after the copy.
  curl.free(value);
  return out;
}

}  // namespace

// Without libcurl no address is complete: nothing can be requested anyway.
std::optional<UrlParts> parseUrl(const std::string& url) {
  const CurlLibrary* curl = processCurl().get();
  if (!curl) return std::nullopt;
  const std::unique_ptr<CURLU, decltype(curl->url_cleanup)> parsed(curl->url(), curl->url_cleanup);
  // With flags 0 curl guesses no scheme, so "example.com/a" is refused here.
  if (!parsed || curl->url_set(parsed.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  return UrlParts{urlPart(*curl, parsed.get(), CURLUPART_SCHEME), urlPart(*curl, parsed.get(), CURLUPART_HOST),
                  urlPart(*curl, parsed.get(), CURLUPART_USER), urlPart(*curl, parsed.get(), CURLUPART_PASSWORD)};
}

}  // namespace rt
