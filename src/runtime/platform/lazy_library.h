#pragma once
// A shared library opened at its first use rather than with the program, for services the
// start does not need (HTTP, the Secret Service, desktop notifications, speech): their trees
// (TLS, GLib, GIO, D-Bus helpers, audio codecs) are then not mapped, relocated and started
// before main. Opened once,
// whichever thread asks first; a library that cannot be opened says why.
#include <mutex>
#include <string>

namespace rt {

class LazyLibrary {
 public:
  explicit LazyLibrary(std::string file) : file_(std::move(file)) {}
  LazyLibrary(const LazyLibrary&) = delete;
  LazyLibrary& operator=(const LazyLibrary&) = delete;

  // Looks `name` up in the library or its dependencies (opening it if need be); false, with
  // problem() saying why, when it is not there.
  template <typename Function>
  bool find(const char* name, Function& into) {
    into = reinterpret_cast<Function>(symbol(name));
    return into != nullptr;
  }
  std::string problem();

 private:
  void* symbol(const char* name);
  std::string file_;
  std::mutex mutex_;
  bool tried_ = false;
  void* handle_ = nullptr;  // kept open for the rest of the process
  std::string problem_;
};

}  // namespace rt
