/*
 * Opens the library inside symbol() under the mutex, so threads asking together share one dlopen.
 */
#include "runtime/platform/lazy_library.h"

#include <dlfcn.h>

namespace rt {

void* LazyLibrary::symbol(const char* name) {
  const std::lock_guard lock(mutex_);
  if (!tried_) {
    // Marked before the attempt, so a failed open is not tried again.
    tried_ = true;
    handle_ = dlopen(file_.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle_) {
      const char* why = dlerror();
      problem_ = "cannot open " + file_ + ": " + (why ? why : "not found");
    }
  }
  if (!handle_) return nullptr;
  void* found = dlsym(handle_, name);
  // The first problem is kept.
  if (!found && problem_.empty()) problem_ = file_ + " has no " + name;
  return found;
}

std::string LazyLibrary::problem() {
  const std::lock_guard lock(mutex_);
  return problem_;
}

}  // namespace rt
