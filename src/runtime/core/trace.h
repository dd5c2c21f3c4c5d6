#pragma once
// What the game did, kept as plain facts for whoever checks it from outside: screens opened,
// commands sent to the server, pages reported, sounds played. Tests and driver scripts read
// it. Unlike the developer log it is part of every build, so the shipped build can be checked
// the same way. An entry is a kind and a detail ("screen", "adScreen"), stamped with the
// loop's time; the oldest entries go once kLimit are kept, so a long session stays small.
#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/core/clock.h"

namespace rt {

struct TraceEntry {
  std::string kind;
  std::string detail;
  Millis at = 0;
};

class Trace {
 public:
  static constexpr std::size_t kLimit = 10000;

  void record(std::string_view kind, std::string detail, Millis at);
  const std::deque<TraceEntry>& entries() const { return entries_; }
  // The details recorded under `kind`, oldest first.
  std::vector<std::string> details(std::string_view kind) const;
  // How many entries have this kind and exactly this detail.
  int count(std::string_view kind, std::string_view detail) const;
  void clear() { entries_.clear(); }

 private:
  std::deque<TraceEntry> entries_;
};

// Records into the trace of this process's runtime, at the loop's time; nothing without one.
void trace(std::string_view kind, std::string detail = {});

}  // namespace rt
