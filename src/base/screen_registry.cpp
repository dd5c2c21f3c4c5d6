/*
 * Keeps the list of screens and opens one by its exact name, at once or later through go2.
 * setScreenTable replaces the whole list and must run before a lookup can find anything.
 * ScreenArgs reads its texts by position and tolerates missing ones.
 */
#include "base/screen_registry.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

#include "base/diagnostics.h"
#include "base/go2.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

std::vector<ScreenEntry>& table() {
  static std::vector<ScreenEntry> entries;
  return entries;
}

}  // namespace

std::string ScreenArgs::text(std::size_t index, const std::string& fallback) const {
  return index < values_.size() ? values_[index] : fallback;
}

double ScreenArgs::number(std::size_t index, double fallback) const {
  if (index >= values_.size()) return fallback;
  const std::string& value = values_[index];
  char* end = nullptr;
  const double parsed = std::strtod(value.c_str(), &end);
  // The whole text must be a number: "12" gives 12, while "", "12px" and "12 " give the fallback.
  return (end == value.c_str() || *end != '\0') ? fallback : parsed;
}

bool ScreenArgs::flag(std::size_t index) const {
  // A missing position reads as an empty text and so as false.
  std::string value = text(index);
  std::transform(value.begin(), value.end(), value.begin(), [](unsigned char c) { return std::tolower(c); });
  return value == "1" || value == "true" || value == "yes";
}

// Replacing the list invalidates entry pointers obtained earlier from findScreen.
void setScreenTable(std::vector<ScreenEntry> entries) { table() = std::move(entries); }

const std::vector<ScreenEntry>& screenTable() { return table(); }

const ScreenEntry* findScreen(std::string_view name) {
  for (const ScreenEntry& entry : table()) {
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

void openScreen(std::string_view name, const ScreenArgs& args) {
  const ScreenEntry* entry = findScreen(name);
  if (!entry || !entry->open) {
    zprint('T', "openScreen: no screen called ", std::string(name));
    rt::app().native().showAlert("Not available", "This part of the game is not ready yet.", {"OK"}, nullptr);
    return;
  }
  zprint('T', "openScreen ", entry->name);
  entry->open(args);
}

void goToScreen(std::string_view name, double delayMs, ScreenArgs args) {
  // The lambda owns the name and arguments, since the caller's string_view may be gone by then;
  // the lookup happens when the timer fires.
  go2(Step{delayMs, std::string(name),
           [screen = std::string(name), args = std::move(args)] { openScreen(screen, args); }});
}

}  // namespace tessaly
