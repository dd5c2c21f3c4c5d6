#include "server/server_log.h"

#include <cstdio>
#include <ctime>
#include <mutex>

#include "server/service_manager.h"

namespace tessaly::server {

void logLine(std::string_view line) {
  static std::mutex mutex;
  // The journal stamps every line itself; a second time in the text is noise.
  static const bool stamped = !stderrIsJournal();
  char stamp[32] = "";
  if (stamped) {
    const std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    std::strftime(stamp, sizeof stamp, "%Y-%m-%dT%H:%M:%SZ ", &utc);
  }
  std::lock_guard lock(mutex);
  std::fprintf(stderr, "%s%.*s\n", stamp, static_cast<int>(line.size()), line.data());
  std::fflush(stderr);
}

std::string loggable(std::string_view text, std::size_t limit) {
  std::string out;
  for (std::size_t i = 0; i < text.size() && i < limit; ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x20 && c < 0x7F && c != '\\') {
      out += static_cast<char>(c);
    } else {
      char escaped[8];
      std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
      out += escaped;
    }
  }
  if (text.size() > limit) out += "… (" + std::to_string(text.size()) + " bytes)";
  return out;
}

std::string maskedStatement(std::string_view text) {
  std::string shape;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\'') {
      shape += text[i];
      continue;
    }
    shape += "'?'";
    for (++i; i < text.size() && text[i] != '\''; ++i) {
      if (text[i] == '\\') ++i;
    }
  }
  return loggable(shape);
}

}  // namespace tessaly::server
