#pragma once
// Timed steps: every deferred action of the game goes through go2. Each step of one call gets
// its own timer, all started at the moment of the call (steps are not chained), so the step
// with the smaller delay runs first; equal delays run in the order given. Scheduled steps
// cannot be cancelled. A step without an action fires and does nothing.
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace tessaly {

struct Step {
  double delay = 1;              // milliseconds; the game uses 1 or 10 as a rule
  std::string label;             // for the log only
  std::function<void()> action;  // may be empty

  Step(double ms, std::function<void()> fn) : delay(ms), action(std::move(fn)) {}
  Step(double ms, std::string text, std::function<void()> fn)
      : delay(ms), label(std::move(text)), action(std::move(fn)) {}
};

void go2(const Step& step);
void go2(const std::vector<Step>& steps);

}  // namespace tessaly
