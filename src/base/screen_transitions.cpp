#include "base/screen_transitions.h"

#include <algorithm>
#include <memory>

#include "base/diagnostics.h"
#include "base/go2.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {
const std::string kInProcess = "inProcess";
}

void groupsOut(std::size_t count, const std::vector<TransitionEntry>& entries) {
  count = std::min(count, entries.size());
  if (count == 0) return;
  const bool keepFaded = entries[count - 1].mode == 2;
  auto running = std::make_shared<int>(0);
  auto& loop = rt::app().loop();
  const double time = V.transitionTime;
  for (std::size_t i = 0; i < count; ++i) {
    const TransitionEntry& entry = entries[i];
    auto group = entry.group.lock();
    if (!group) continue;  // absent groups are skipped and do not count
    if (*running == 0) V.transitionOutStatus = kInProcess;
    ++*running;
    zprint('o', "groupsOut:", entry.label, " mode:", entry.mode);
    GroupRef ref = entry.group;
    auto finished = [running, ref, keepFaded]() mutable {
      if (!keepFaded) ref.remove();
      if (--*running == 0) V.transitionOutStatus.clear();
    };
    // A group removed while it goes out still counts as gone, so the flag clears.
    auto dropped = [running] {
      if (--*running == 0) V.transitionOutStatus.clear();
    };
    switch (entry.mode) {
      case 1: {
        rt::TransitionSpec tween;
        tween.to.y = static_cast<float>(-1.5 * V.H);
        tween.time = time;
        tween.easing = rt::Easing::OutCubic;
        tween.onComplete = finished;
        tween.onDropped = dropped;
        loop.transition(group, tween);
        break;
      }
      case 3:
        group->visible = false;
        loop.after(time, finished);
        break;
      default: {  // 0 and 2
        rt::TransitionSpec tween;
        tween.to.alpha = 0;
        tween.time = 0.75 * time;
        tween.onComplete = finished;
        tween.onDropped = dropped;
        loop.transition(group, tween);
        break;
      }
    }
  }
}

void groupsIn(std::size_t count, const std::vector<TransitionEntry>& entries) {
  count = std::min(count, entries.size());
  auto& loop = rt::app().loop();
  for (std::size_t i = 0; i < count; ++i) {
    const TransitionEntry& entry = entries[i];
    auto group = entry.group.lock();
    if (!group) continue;
    V.transitionInStatus = kInProcess;
    rt::TransitionSpec tween;
    tween.time = V.transitionTime;
    tween.easing = rt::Easing::OutCubic;
    if (entry.mode == 0) {
      group->alpha = 0;
      group->y = 0;
      tween.to.alpha = 1;
    } else {
      tween.to.y = 0;
    }
    std::function<void()> last = entries[count - 1].onComplete;
    tween.onComplete = [last] {
      V.transitionInStatus.clear();
      if (last) last();
    };
    // A screen removed while it comes in never completes; the buttons must not stay blocked.
    tween.onDropped = [] { V.transitionInStatus.clear(); };
    loop.transition(group, tween);
  }
}

}  // namespace tessaly
