/*
 * Moves a documents file out of the way under a stamped name in one of two ways: a plain rename,
 * or a replacement that writes new contents in its place. Both first work out the old and new
 * paths together, and both return just the new file name, without its folder.
 */
#include "state/kept_aside.h"

#include <ctime>
#include <filesystem>

#include "base/diagnostics.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {
namespace {

// UTC keeps the stamp independent of the device's time zone; year first makes names with the same
// reason sort by time.
std::string utcStamp() {
  const std::time_t t = std::chrono::system_clock::to_time_t(rt::app().loop().wallClock());
  std::tm tm{};
  gmtime_r(&t, &tm);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &tm);
  return text;
}

struct KeptPaths {
  std::filesystem::path from, to;
};

// Only picks the paths and touches no file; nothing is returned when the name gives no path or no
// unused name is found.
std::optional<KeptPaths> keptPathsOf(std::string_view name, std::string_view reason) {
  const auto from = rt::app().files().pathFor(name, rt::Folder::Documents);
  if (!from) return std::nullopt;
  const auto to = rt::unusedNameBeside(*from, std::string(reason) + "-" + utcStamp());
  if (!to) {
    zprint('h', "cannot keep ", name, " aside: too many kept copies");
    return std::nullopt;
  }
  return KeptPaths{*from, *to};
}

}  // namespace

std::optional<std::string> keepAside(std::string_view name, std::string_view reason) {
  const auto paths = keptPathsOf(name, reason);
  if (!paths) return std::nullopt;
  std::error_code ec;
  // The error_code form reports a failed rename, such as a missing file, without throwing.
  std::filesystem::rename(paths->from, paths->to, ec);
  if (ec) {
    zprint('h', "cannot keep ", name, " aside: ", ec.message());
    return std::nullopt;
  }
  return paths->to.filename().string();
}

std::optional<std::string> replaceKeepingAside(std::string_view name, std::string_view reason,
                                               std::string_view contents) {
  const auto paths = keptPathsOf(name, reason);
  if (!paths) return std::nullopt;
  if (const std::string problem = rt::replaceFileKeepingOld(paths->from, paths->to, contents); !problem.empty()) {
    zprint('h', "cannot replace ", name, ": ", problem);
    return std::nullopt;
  }
  return paths->to.filename().string();
}

}  // namespace tessaly
