#include "server/server_log.h"

#include <algorithm>
#include <cctype>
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
      // The limit counts input bytes, not output: 300 line feeds come out as 1200 characters.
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
      // Skips the escaped byte, so the inner quote of 'a\'b' doesn't end the value.
      if (text[i] == '\\') ++i;
    }
  }
  return loggable(shape);
}

namespace {

bool continuesAWord(char c) {
  const auto u = static_cast<unsigned char>(c);
  return std::isalnum(u) || u >= 0x80;  // a letter of any language, in UTF-8
}

}  // namespace

std::string maskedDatabaseError(std::string_view error, const std::vector<std::string>& values) {
  std::string text(error);
  // Longest first, so that no part of a longer value is left behind by a shorter one inside it;
  // a value of one or two characters says nothing of a player and could stand for anything.
  std::vector<std::string> sent;
  for (const std::string& v : values) {
    if (v.size() > 2) sent.push_back(v);
  }
  std::sort(sent.begin(), sent.end(), [](const auto& a, const auto& b) { return a.size() > b.size(); });
  for (const std::string& value : sent) {
    for (auto at = text.find(value); at != std::string::npos; at = text.find(value, at + 1)) {
      text.replace(at, value.size(), "?");
    }
  }
  std::string shape;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\'') {
      shape += text[i];
      continue;
    }
    shape += "'?'";
    for (++i; i < text.size(); ++i) {
      if (text[i] == '\'' && (i + 1 == text.size() || !continuesAWord(text[i + 1]))) break;
    }
  }
  return loggable(shape);
}

}  // namespace tessaly::server
