#pragma once
// The frame loop: one clock for timers and transitions. Each frame runs, in order, the
// frame hooks (input events, finished network requests), the due timers and the
// transitions. In a window the clock follows real time; headless (and in tests) it is a
// virtual clock that only moves through advance().
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "runtime/anim/transitions.h"
#include "runtime/core/clock.h"

namespace rt {

class Loop {
 public:
  static constexpr Millis kFrame = 1000.0 / 60.0;

  Loop() = default;

  Millis now() const { return now_; }

  TimerId after(Millis delay, std::function<void()> fn) { return timers_.after(now_, delay, std::move(fn)); }
  bool cancel(TimerId id) { return timers_.cancel(id); }
  bool pending(TimerId id) const { return timers_.pending(id); }
  Timers& timers() { return timers_; }

  TransitionId transition(const std::shared_ptr<Node>& node, TransitionSpec tween) {
    return transitions_.to(node, std::move(tween), now_);
  }
  bool cancel(TransitionId id) { return transitions_.cancel(id); }
  Transitions& transitions() { return transitions_; }

  // Work that runs at the start of every frame, before the timers: platform input first,
  // then finished network requests, then the rest (audio completions), each stage in the
  // order its hooks were added, whatever order the subsystems were made in.
  enum class Stage { Input, Network, Other };
  void addFrameHook(std::function<void()> hook, Stage stage = Stage::Other);

  // Work that waits until the frame being made has been shown (windowed runs; headless ones
  // run it as the frame ends, at the same clock time): what a first frame does not show need
  // not hold it back. It runs before the next frame's hooks, so no input or answer comes
  // first; a quit asked for in the frame drops it.
  void afterPresent(std::function<void()> work) { afterPresent_.push_back(std::move(work)); }
  // One frame at clock time `now` (never moves the clock backwards); `present` shows it.
  void runFrame(Millis now, const std::function<void()>& present = {});
  // When a window's first frame runs: at the first timer set before the loop when that falls
  // within one frame (the game's start, a millisecond on), so that the first frame shown is
  // the start's and not the one before it.
  Millis firstFrameAt() const;
  // Virtual clock: moves the clock forward by `ms`, running every timer when it falls due
  // and frames of 1/60 s while transitions run, so each step happens at its own time.
  void advance(Millis ms);
  // True while anything is scheduled to happen without input (timers or transitions).
  bool busy() const { return timers_.size() > 0 || transitions_.active(); }

  // Wall clock, through the runtime so tests can set it. Once set it runs on with the
  // loop's clock.
  std::chrono::system_clock::time_point wallClock() const;
  void setWallClock(std::chrono::system_clock::time_point at);

  void requestQuit() { quit_ = true; }
  bool quitRequested() const { return quit_; }

 private:
  Millis now_ = 0;
  Timers timers_;
  Transitions transitions_;
  std::vector<std::pair<Stage, std::function<void()>>> hooks_;  // kept in stage order
  std::vector<std::function<void()>> afterPresent_;
  std::optional<std::chrono::system_clock::time_point> wallBase_;
  Millis wallBaseAt_ = 0;
  bool quit_ = false;
};

}  // namespace rt
