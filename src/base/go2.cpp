/*
 * Logs each step as a numbered list, then starts its timer on the loop.
 */
#include "base/go2.h"

#include "base/diagnostics.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

void go2(const Step& step) { go2(std::vector<Step>{step}); }

void go2(const std::vector<Step>& steps) {
  auto& loop = rt::app().loop();
  for (const Step& step : steps) {
    // A 1 ms step labelled "after clearing" logs "go2:1:1,2:after clearing,3:function,".
    std::vector<std::string> slots{logText(step.delay)};
    if (!step.label.empty()) slots.push_back(step.label);
    slots.push_back(step.action ? "function" : "nil");
    showList("go2:", &slots);
    loop.after(step.delay, step.action);
  }
}

}  // namespace tessaly
