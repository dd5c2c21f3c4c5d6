/*
 * Resolves libcurl's functions at run time on a background thread and hands them out as a table of
 * pointers. Each query first makes sure the opening has begun, then waits on one shared future.
 * The opening thread fills the result before that future becomes ready, so readers need no lock
 * once they have waited.
 */
#include "runtime/http/curl_library.h"

#include <chrono>

namespace rt {

std::unique_ptr<CurlLibraryLoader::Opened> CurlLibraryLoader::open(const std::string& file) {
  auto opened = std::make_unique<Opened>(file);
  LazyLibrary& library = opened->library;
  CurlLibrary& f = opened->functions;
  // The chain stops at the first lookup that fails, so global_init below is called only when every
  // pointer is set.
  const bool found =
      library.find("curl_global_init", f.global_init) && library.find("curl_multi_init", f.multi_init) &&
      library.find("curl_multi_cleanup", f.multi_cleanup) &&
      library.find("curl_multi_add_handle", f.multi_add_handle) &&
      library.find("curl_multi_remove_handle", f.multi_remove_handle) &&
      library.find("curl_multi_perform", f.multi_perform) && library.find("curl_multi_poll", f.multi_poll) &&
      library.find("curl_multi_info_read", f.multi_info_read) && library.find("curl_easy_init", f.easy_init) &&
      library.find("curl_easy_cleanup", f.easy_cleanup) && library.find("curl_easy_setopt", f.easy_setopt) &&
      library.find("curl_easy_getinfo", f.easy_getinfo) && library.find("curl_easy_strerror", f.easy_strerror) &&
      library.find("curl_slist_append", f.slist_append) && library.find("curl_slist_free_all", f.slist_free_all) &&
      library.find("curl_url", f.url) && library.find("curl_url_cleanup", f.url_cleanup) &&
      library.find("curl_url_set", f.url_set) && library.find("curl_url_get", f.url_get) &&
      library.find("curl_free", f.free);
  if (!found) {
    opened->problem = library.problem();
  } else if (f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) {
    // Its TLS stack starts here as well, off the loop: nothing calls curl before this is done.
    opened->problem = "cannot use " + file + ": it did not start";
  }
  // A failed opening still returns an object, which lets get() and problem() dereference opened_
  // without a null check.
  return opened;
}

// The opening thread writes opened_ through `this`, and opened_ is destroyed before opening_, so
// the wait must come first.
CurlLibraryLoader::~CurlLibraryLoader() {
  if (opening_.valid()) opening_.wait();
}

void CurlLibraryLoader::start() {
  std::call_once(started_,
                 [this] { opening_ = std::async(std::launch::async, [this] { opened_ = open(file_); }).share(); });
}

bool CurlLibraryLoader::done() { return waitFor(0); }

// With 0 ms this only polls, which is how done() avoids blocking.
bool CurlLibraryLoader::waitFor(double ms) {
  start();
  return opening_.wait_for(std::chrono::duration<double, std::milli>(ms)) == std::future_status::ready;
}

const CurlLibrary* CurlLibraryLoader::get() {
  start();
  opening_.wait();
  return opened_->problem.empty() ? &opened_->functions : nullptr;
}

std::string CurlLibraryLoader::problem() {
  start();
  opening_.wait();
  return opened_->problem;
}

CurlLibraryLoader& processCurl() {
  static CurlLibraryLoader loader(kCurlLibraryFile);
  return loader;
}

}  // namespace rt
