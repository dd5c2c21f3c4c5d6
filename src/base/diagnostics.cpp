/*
 * Filters log messages, turns values into text and passes the result to a capture, a log file or
 * both. The zprint template asks zprintPasses first and formats its parts only on a yes, then
 * hands the finished line to zprintMessage. The list, byte and memory helpers log through zprint
 * too, so the same filter applies to them.
 */
#include "base/diagnostics.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "base/base_state.h"
#include "runtime/platform/device.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

#ifdef TESSALY_DEVELOPER_LOG
constexpr bool kDeveloperLog = true;
#else
constexpr bool kDeveloperLog = false;
#endif

LogCapture& capture() {
  static LogCapture c;
  return c;
}

// The developer log's file: stderr or a path from TESSALY_LOG, opened on first use.
std::FILE* logFile() {
  // The lambda runs once: a later change of TESSALY_LOG has no effect, and a failed open is not
  // tried again.
  static std::FILE* file = []() -> std::FILE* {
    const char* where = std::getenv("TESSALY_LOG");
    if (!where || !*where) return nullptr;
    if (std::string(where) == "stderr") return stderr;
    return std::fopen(where, "a");
  }();
  return file;
}

}  // namespace

bool zprintPasses(char category) {
  if (!kDeveloperLog) return false;
  // Before the base state exists there is no mode to ask, so the category alone decides.
  if (baseState.exists && baseState.zPrintMode != 1) return false;
  return kEnabledLogCategories.find(category) != std::string_view::npos;
}

void zprintMessage(char category, std::string_view message) {
  if (!kDeveloperLog) return;
  if (capture()) capture()(category, message);
  if (std::FILE* f = logFile()) {
    std::fprintf(f, "[%c] %.*s\n", category, static_cast<int>(message.size()), message.data());
    // Flushed after each line, so a crash does not lose what was already logged.
    std::fflush(f);
  }
}

void setLogCapture(LogCapture c) { capture() = std::move(c); }
bool developerLogAvailable() { return kDeveloperLog; }

std::string logText(std::string_view s) { return std::string(s); }
std::string logText(const char* s) { return s ? std::string(s) : std::string("nil"); }
std::string logText(const std::string& s) { return s; }
std::string logText(bool v) { return v ? "true" : "false"; }
std::string logText(float v) { return logText(static_cast<double>(v)); }
std::string logText(double v) {
  // 3.0 gives "3", while 2.5 falls through to "2.5". The finite and 1e15 checks guard the cast,
  // which is undefined for values a long long cannot hold.
  if (std::isfinite(v) && v == std::floor(v) && std::fabs(v) < 1e15) {
    return std::to_string(static_cast<long long>(v));
  }
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.14g", v);
  return buf;
}

void showList(std::string_view label, const std::vector<std::string>* list) {
  if (!list) {
    zprint('C', label, "=nil");
    return;
  }
  std::string text(label);
  for (std::size_t i = 0; i < list->size(); ++i) text += std::to_string(i + 1) + ":" + (*list)[i] + ",";
  zprint('C', text);
}

void showBytes(std::string_view text) {
  // Going through unsigned char shows byte 0xE9 as 233, also where char is signed.
  for (char c : text) zprint('a', std::string(1, c), ":", static_cast<int>(static_cast<unsigned char>(c)));
}

std::string showMemoryInfo() {
  rt::MemoryFigures m;
  if (rt::hasApp()) m = rt::app().device().memory();
  // Whole kilobytes, shown as megabytes with three decimals.
  const double memory = std::floor(m.processKB) / 1024.0, texture = std::floor(m.textureKB) / 1024.0;
  char buf[160];
  std::snprintf(buf, sizeof buf,
                "Memory Usage:MEMORY=%.3f MB, Texture Usage:TEXTURE=%.3f MB, Total Memory Used:TOTAL=%.3f MB", memory,
                texture, memory + texture);
  zprint('a', buf);
  return buf;
}

}  // namespace tessaly
