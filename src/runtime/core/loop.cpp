/*
 * Moves one clock forward a frame at a time. runFrame is the only place that sets it, and
 * advance() reaches a later time through repeated calls to it. A wall clock, once set, is computed
 * from the same time.
 */
#include "runtime/core/loop.h"

#include <algorithm>

namespace rt {

void Loop::addFrameHook(std::function<void()> hook, Stage stage) {
  // Inserting before the first later stage keeps hooks of equal stage in the order added.
  auto after = std::find_if(hooks_.begin(), hooks_.end(), [stage](const auto& h) { return h.first > stage; });
  hooks_.insert(after, {stage, std::move(hook)});
}

void Loop::runFrame(Millis now, const std::function<void()>& present) {
  now_ = std::max(now_, now);
  for (auto& [stage, hook] : hooks_) hook();
  timers_.runDue(now_);
  transitions_.step(now_);
  if (present) present();
  if (quit_) return;
  // Work queued by this work waits for the next frame.
  std::vector<std::function<void()>> work;
  // Swapping first also keeps the vector being walked from growing under the loop.
  work.swap(afterPresent_);
  for (auto& w : work) w();
}

Millis Loop::firstFrameAt() const {
  Millis due = 0;
  if (timers_.nextDue(due) && due > now_ && due <= now_ + kFrame) return due;
  return now_;
}

void Loop::advance(Millis ms) {
  const Millis target = now_ + std::max<Millis>(ms, 0);
  for (;;) {
    Millis next = target;
    Millis due = 0;
    if (timers_.nextDue(due)) next = std::min(next, std::max(due, now_));
    // With a transition active and no timers, advance(40) from 0 runs frames at about 16.7, 33.3
    // and 40.
    if (transitions_.active()) next = std::min(next, now_ + kFrame);
    runFrame(next);
    if (now_ >= target) {
      // Anything scheduled for exactly the target time from inside this frame runs too.
      if (!timers_.nextDue(due) || due > target) break;
    }
  }
}

std::chrono::system_clock::time_point Loop::wallClock() const {
  if (!wallBase_) return std::chrono::system_clock::now();
  return *wallBase_ + std::chrono::duration_cast<std::chrono::system_clock::duration>(
                          std::chrono::duration<double, std::milli>(now_ - wallBaseAt_));
}

void Loop::setWallClock(std::chrono::system_clock::time_point at) {
  wallBase_ = at;
  wallBaseAt_ = now_;
}

}  // namespace rt
