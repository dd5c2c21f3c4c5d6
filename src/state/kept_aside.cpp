/*
 * Renames a documents file to the first free name built from the reason and the current UTC time.
 */
#include "state/kept_aside.h"

#include <ctime>
#include <filesystem>

#include "base/diagnostics.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {
namespace {

// Gives 14 digits with a dash, such as 20300102-030405, so names sharing a reason sort by time.
std::string utcStamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(rt::app().loop().wallClock());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

}  // namespace

std::optional<std::string> keepAside(std::string_view name, std::string_view reason) {
  const rt::Files& files = rt::app().files();
  const auto from = files.pathFor(name, rt::Folder::Documents);
  if (!from) return std::nullopt;
  const std::string base = std::string(name) + "." + std::string(reason) + "-" + utcStamp();
  std::error_code ec;
  for (int n = 1; n < 1000; ++n) {
    const std::string kept = n == 1 ? base : base + "-" + std::to_string(n);
    const auto to = files.pathFor(kept, rt::Folder::Documents);
    // The link itself is examined, so even a dangling link counts as taken; rename would replace
    // it.
    if (!to || std::filesystem::exists(std::filesystem::symlink_status(*to, ec))) continue;
    std::filesystem::rename(*from, *to, ec);
    // A successful rename clears `ec`, so an error left by the check above does not count here.
    if (ec) {
      zprint('h', "cannot keep ", name, " aside: ", ec.message());
      return std::nullopt;
    }
    return kept;
  }
  zprint('h', "cannot keep ", name, " aside: too many kept copies");
  return std::nullopt;
}

}  // namespace tessaly
