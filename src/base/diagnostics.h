#pragma once
// The one log call of the game and the helpers that format values for it.
//
// zprint filters by mode and category (the enabled set below) and then hands the message to
// the developer log. Release builds have no developer log: the message is dropped. In
// developer builds the log writes to stderr or a file when TESSALY_LOG asks for it
// ("stderr" or a path), and tests may attach a capture.
#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

inline constexpr std::string_view kEnabledLogCategories = "aABbCcDdEefhikLmnoprSsTtUVvWxYz*$";

bool zprintPasses(char category);
void zprintMessage(char category, std::string_view message);

// Formats a value the way the log shows it: texts as they are, whole numbers without a
// fraction, other numbers with up to 14 significant digits, booleans as true/false.
std::string logText(std::string_view s);
std::string logText(const char* s);
std::string logText(const std::string& s);
std::string logText(double v);
std::string logText(float v);
std::string logText(bool v);
template <class T>
requires std::is_integral_v<T> std::string logText(T v) { return std::to_string(v); }

template <class... Parts>
void zprint(char category, const Parts&... parts) {
  if (!zprintPasses(category)) return;
  std::string message;
  ((message += logText(parts)), ...);
  zprintMessage(category, message);
}

// "label1:a,2:b," for a list, "label=nil" for none.
void showList(std::string_view label, const std::vector<std::string>* list);
// One line per byte: the character, ":", its byte value.
void showBytes(std::string_view text);
// "Memory Usage:MEMORY=… MB, Texture Usage:TEXTURE=… MB, Total Memory Used:TOTAL=… MB".
std::string showMemoryInfo();

// Developer log sinks (no effect in release builds).
using LogCapture = std::function<void(char category, std::string_view message)>;
void setLogCapture(LogCapture capture);
bool developerLogAvailable();

}  // namespace tessaly
