#pragma once
// The per-user base folders of the XDG base directory rules: $XDG_DATA_HOME (else
// ~/.local/share) and $XDG_CONFIG_HOME (else ~/.config). A relative value does not count, as
// the rules say. Empty when neither the variable nor HOME gives an absolute folder.
// Header-only, so that the server can use it without linking the runtime.
#include <cstdlib>
#include <filesystem>

namespace rt {

inline std::filesystem::path xdgBaseFolder(const char* variable, const char* underHome) {
  const char* set = std::getenv(variable);
  if (set && std::filesystem::path(set).is_absolute()) return set;
  const char* home = std::getenv("HOME");
  if (home && std::filesystem::path(home).is_absolute()) return std::filesystem::path(home) / underHome;
  return {};
}

inline std::filesystem::path xdgDataHome() { return xdgBaseFolder("XDG_DATA_HOME", ".local/share"); }
inline std::filesystem::path xdgConfigHome() { return xdgBaseFolder("XDG_CONFIG_HOME", ".config"); }

}  // namespace rt
