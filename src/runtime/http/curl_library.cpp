#include "runtime/http/curl_library.h"

#include <dlfcn.h>

#include <chrono>

namespace rt {

namespace {

// Looks `name` up in the library; the first one missing is told in `missing`.
template <typename Function>
void lookUp(void* handle, const char* name, Function& into, std::string& missing) {
  into = reinterpret_cast<Function>(dlsym(handle, name));
  if (!into && missing.empty()) missing = std::string("it has no ") + name + " (libcurl 7.66 or later has it)";
}

}  // namespace

std::unique_ptr<CurlLibraryLoader::Opened> CurlLibraryLoader::open(const std::string& file) {
  auto opened = std::make_unique<Opened>();
  // Kept open for the rest of the process: transfers may still be ending as it does.
  void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle) {
    const char* why = dlerror();
    opened->problem = "cannot open " + file + ": " + (why ? why : "not found");
    return opened;
  }
  std::string missing;
  CurlLibrary& f = opened->functions;
  lookUp(handle, "curl_global_init", f.global_init, missing);
  lookUp(handle, "curl_multi_init", f.multi_init, missing);
  lookUp(handle, "curl_multi_cleanup", f.multi_cleanup, missing);
  lookUp(handle, "curl_multi_add_handle", f.multi_add_handle, missing);
  lookUp(handle, "curl_multi_remove_handle", f.multi_remove_handle, missing);
  lookUp(handle, "curl_multi_perform", f.multi_perform, missing);
  lookUp(handle, "curl_multi_poll", f.multi_poll, missing);
  lookUp(handle, "curl_multi_info_read", f.multi_info_read, missing);
  lookUp(handle, "curl_easy_init", f.easy_init, missing);
  lookUp(handle, "curl_easy_cleanup", f.easy_cleanup, missing);
  lookUp(handle, "curl_easy_setopt", f.easy_setopt, missing);
  lookUp(handle, "curl_easy_getinfo", f.easy_getinfo, missing);
  lookUp(handle, "curl_easy_strerror", f.easy_strerror, missing);
  lookUp(handle, "curl_slist_append", f.slist_append, missing);
  lookUp(handle, "curl_slist_free_all", f.slist_free_all, missing);
  lookUp(handle, "curl_url", f.url, missing);
  lookUp(handle, "curl_url_cleanup", f.url_cleanup, missing);
  lookUp(handle, "curl_url_set", f.url_set, missing);
  lookUp(handle, "curl_url_get", f.url_get, missing);
  lookUp(handle, "curl_free", f.free, missing);
  // Its TLS stack starts here as well, off the loop: nothing calls curl before this is done.
  if (missing.empty() && f.global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) missing = "it did not start";
  if (!missing.empty()) opened->problem = "cannot use " + file + ": " + missing;
  return opened;
}

CurlLibraryLoader::~CurlLibraryLoader() {
  if (opening_.valid()) opening_.wait();
}

void CurlLibraryLoader::start() {
  std::call_once(started_,
                 [this] { opening_ = std::async(std::launch::async, [this] { opened_ = open(file_); }).share(); });
}

bool CurlLibraryLoader::done() { return waitFor(0); }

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
