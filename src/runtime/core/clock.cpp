/*
 * Keeps one-shot callbacks in a map sorted by due time and then id, so the front is always the
 * next to fire. A second map from id to due time rebuilds that key from a bare id, so both maps
 * must change together.
 */
#include "runtime/core/clock.h"

namespace rt {

TimerId Timers::after(Millis now, Millis delay, Callback fn) {
  const std::uint64_t id = next_++;
  const Millis due = now + (delay > 0 ? delay : 0);
  queue_.emplace(Key{due, id}, std::move(fn));
  index_.emplace(id, due);
  return TimerId(id);
}

bool Timers::cancel(TimerId id) {
  auto it = index_.find(id.value());
  if (it == index_.end()) return false;
  queue_.erase(Key{it->second, id.value()});
  index_.erase(it);
  return true;
}

bool Timers::pending(TimerId id) const { return index_.contains(id.value()); }

void Timers::runDue(Millis now) {
  while (!queue_.empty()) {
    auto it = queue_.begin();
    if (it->first.first > now) break;
    // The callback is moved out and both entries are erased before the call, so it may schedule or
    // cancel freely and its own id is no longer pending.
    Callback fn = std::move(it->second);
    index_.erase(it->first.second);
    queue_.erase(it);
    if (fn) fn();
  }
}

bool Timers::nextDue(Millis& due) const {
  if (queue_.empty()) return false;
  due = queue_.begin()->first.first;
  return true;
}

}  // namespace rt
