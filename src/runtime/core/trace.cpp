/*
 * Keeps a bounded list of entries and answers queries by scanning it from oldest to newest. The
 * free function takes the time from the running loop and passes the entry to the runtime's own
 * trace.
 */
#include "runtime/core/trace.h"

#include <algorithm>

#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace rt {

void Trace::record(std::string_view kind, std::string detail, Millis at) {
  // Dropping one entry before adding one holds the size at kLimit: entry 10001 pushes out the
  // first.
  if (entries_.size() == kLimit) entries_.pop_front();
  entries_.push_back({std::string(kind), std::move(detail), at});
}

std::vector<std::string> Trace::details(std::string_view kind) const {
  std::vector<std::string> out;
  for (const auto& e : entries_) {
    if (e.kind == kind) out.push_back(e.detail);
  }
  return out;
}

int Trace::count(std::string_view kind, std::string_view detail) const {
  return static_cast<int>(std::count_if(entries_.begin(), entries_.end(),
                                        [&](const TraceEntry& e) { return e.kind == kind && e.detail == detail; }));
}

void trace(std::string_view kind, std::string detail) {
  if (!hasApp()) return;
  Runtime& runtime = app();
  runtime.trace().record(kind, std::move(detail), runtime.loop().now());
}

}  // namespace rt
