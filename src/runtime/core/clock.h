#pragma once
// The one clock of the program and the timers that run on it. Only the platform backend
// reads real time; everything else reads the loop's clock, so tests can drive it by hand.
#include <cstdint>
#include <functional>
#include <map>
#include <utility>

#include "runtime/core/id.h"

namespace rt {

using Millis = double;  // run-time clock: milliseconds since the program began

using TimerId = Id<struct TimerTag>;

class Timers {
 public:
  using Callback = std::function<void()>;

  // Calls `fn` once `delay` ms after `now`. Timers due at the same moment fire in the order
  // they were scheduled.
  TimerId after(Millis now, Millis delay, Callback fn);
  // Returns true when the timer was still pending.
  bool cancel(TimerId id);
  bool pending(TimerId id) const;

  // Runs every timer due at or before `now`, earliest first. A callback may schedule or
  // cancel other timers; a timer scheduled for `now` or earlier from inside runs too.
  void runDue(Millis now);
  // Due time of the earliest pending timer, if any.
  bool nextDue(Millis& due) const;
  std::size_t size() const { return queue_.size(); }
  void clear() {
    queue_.clear();
    index_.clear();
  }

 private:
  using Key = std::pair<Millis, std::uint64_t>;  // due time, sequence
  std::map<Key, Callback> queue_;
  std::map<std::uint64_t, Millis> index_;  // id -> due time
  std::uint64_t next_ = 1;
};

}  // namespace rt
