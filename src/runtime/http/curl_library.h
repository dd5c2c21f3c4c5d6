#pragma once
// libcurl, opened at the first request rather than with the program: with its TLS stack it
// brings some 26 libraries that the loader would otherwise map, relocate and start before
// main, several milliseconds and megabytes that the start and its first screen do not need.
// It is opened on a thread of its own, and the functions the transport uses are looked up once.
#include <curl/curl.h>

#include <future>
#include <memory>
#include <mutex>
#include <string>

#include "runtime/platform/lazy_library.h"

namespace rt {

// The functions of libcurl that the game calls.
struct CurlLibrary {
  decltype(&::curl_global_init) global_init;
  decltype(&::curl_multi_init) multi_init;
  decltype(&::curl_multi_cleanup) multi_cleanup;
  decltype(&::curl_multi_add_handle) multi_add_handle;
  decltype(&::curl_multi_remove_handle) multi_remove_handle;
  decltype(&::curl_multi_perform) multi_perform;
  decltype(&::curl_multi_poll) multi_poll;
  decltype(&::curl_multi_info_read) multi_info_read;
  decltype(&::curl_easy_init) easy_init;
  decltype(&::curl_easy_cleanup) easy_cleanup;
  decltype(&::curl_easy_setopt) easy_setopt;
  decltype(&::curl_easy_getinfo) easy_getinfo;
  decltype(&::curl_easy_strerror) easy_strerror;
  decltype(&::curl_slist_append) slist_append;
  decltype(&::curl_slist_free_all) slist_free_all;
  decltype(&::curl_url) url;
  decltype(&::curl_url_cleanup) url_cleanup;
  decltype(&::curl_url_set) url_set;
  decltype(&::curl_url_get) url_get;
  decltype(&::curl_free) free;
};

// The library as built against (its soname).
inline constexpr const char* kCurlLibraryFile = "libcurl.so.4";

class CurlLibraryLoader {
 public:
  explicit CurlLibraryLoader(std::string file) : file_(std::move(file)) {}
  CurlLibraryLoader(const CurlLibraryLoader&) = delete;
  CurlLibraryLoader& operator=(const CurlLibraryLoader&) = delete;
  ~CurlLibraryLoader();

  // Starts opening it on a thread of its own, once.
  void start();
  // True once it is open or has failed to open; starts it, never waits.
  bool done();
  // Waits at most `ms` for it to be done (starting it if need be).
  bool waitFor(double ms);
  // The library, waiting for it if need be; nullptr when it cannot be used, and problem() says why.
  const CurlLibrary* get();
  std::string problem();

 private:
  struct Opened {
    explicit Opened(const std::string& file) : library(file) {}
    LazyLibrary library;  // kept open for the rest of the process: transfers may still be ending
    CurlLibrary functions{};
    std::string problem;  // empty when the library is usable
  };
  static std::unique_ptr<Opened> open(const std::string& file);
  std::string file_;
  std::once_flag started_;
  std::shared_future<void> opening_;
  std::unique_ptr<Opened> opened_;  // written by the opening thread before opening_ is ready
};

// The process's libcurl, the one every request and every address check uses.
CurlLibraryLoader& processCurl();

}  // namespace rt
