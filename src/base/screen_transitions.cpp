/*
 * Moves screen groups out and in, and keeps a status text in baseState set while they travel. Each
 * call shares one counter among its groups' callbacks, and whichever group ends last, by finishing
 * or by being dropped, clears the status. groupsOutReplacedBy turns a screen's registry entry into
 * a list for groupsOut.
 */
#include "base/screen_transitions.h"

#include <algorithm>
#include <memory>

#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_registry.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {
const std::string kInProcess = "inProcess";
}

void groupsOut(std::size_t count, const std::vector<TransitionEntry>& entries) {
  count = std::min(count, entries.size());
  if (count == 0) return;
  // The last entry's mode decides for the whole call, even if its group is absent: modes 1 then 2
  // keep both groups after they have gone out.
  const bool keepFaded = entries[count - 1].mode == 2;
  // Shared, because the callbacks run after this function has returned and its locals are gone.
  auto running = std::make_shared<int>(0);
  auto& loop = rt::app().loop();
  const double time = baseState.transitionTime;
  for (std::size_t i = 0; i < count; ++i) {
    const TransitionEntry& entry = entries[i];
    auto group = entry.group.lock();
    if (!group) continue;  // absent groups are skipped and do not count
    if (*running == 0) baseState.transitionOutStatus = kInProcess;
    ++*running;
    zprint('o', "groupsOut:", entry.label, " mode:", entry.mode);
    // A copy, since the caller's entries may be gone by the time the transition ends.
    GroupRef ref = entry.group;
    auto finished = [running, ref, keepFaded]() mutable {
      if (!keepFaded) ref.remove();
      if (--*running == 0) baseState.transitionOutStatus.clear();
    };
    // A group removed while it goes out still counts as gone, so the flag clears.
    auto dropped = [running] {
      if (--*running == 0) baseState.transitionOutStatus.clear();
    };
    switch (entry.mode) {
      case 1: {
        rt::TransitionSpec tween;
        // On a screen 1000 units high the group travels to y -1500, one and a half heights up.
        tween.to.y = static_cast<float>(-1.5 * layoutUnits.H);
        tween.time = time;
        tween.easing = rt::Easing::OutCubic;
        tween.onComplete = finished;
        tween.onDropped = dropped;
        loop.transition(group, tween);
        break;
      }
      case 3:
        group->visible = false;
        // Hidden now but removed only after the full transition time, so the status stays set as
        // long as for a slide.
        loop.after(time, finished);
        break;
      default: {  // 0 and 2
        rt::TransitionSpec tween;
        tween.to.alpha = 0;
        // A fade takes three quarters of the time: 300 ms when transitionTime is 400.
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
  if (count == 0) return;
  // The groups come in together: the flag clears, and the last entry's completion runs, once,
  // when the last of them has arrived.
  struct Arrivals {
    int running = 0;
    bool anyArrived = false;
    std::function<void()> completion;
  };
  auto arrivals = std::make_shared<Arrivals>();
  // Only the last entry's callback is used; those of earlier entries are ignored. If no group is
  // present, nothing starts and it does not run.
  arrivals->completion = entries[count - 1].onComplete;
  auto& loop = rt::app().loop();
  for (std::size_t i = 0; i < count; ++i) {
    const TransitionEntry& entry = entries[i];
    auto group = entry.group.lock();
    if (!group) continue;
    baseState.transitionInStatus = kInProcess;
    ++arrivals->running;
    rt::TransitionSpec tween;
    tween.time = baseState.transitionTime;
    tween.easing = rt::Easing::OutCubic;
    if (entry.mode == 0) {
      group->alpha = 0;
      group->y = 0;
      tween.to.alpha = 1;
    } else {
      // A slide starts from wherever the group stands, so the caller must place it off its final
      // position first; a group already at y 0 shows no movement.
      tween.to.y = 0;
    }
    tween.onComplete = [arrivals] {
      arrivals->anyArrived = true;
      if (--arrivals->running > 0) return;
      // Cleared before the completion runs, so a transition started by the completion keeps the
      // status it sets.
      baseState.transitionInStatus.clear();
      if (arrivals->completion) arrivals->completion();
    };
    // A screen removed while it comes in never arrives; the buttons must not stay blocked, and
    // its completion runs only if something of it did arrive.
    tween.onDropped = [arrivals] {
      if (--arrivals->running > 0) return;
      baseState.transitionInStatus.clear();
      if (arrivals->anyArrived && arrivals->completion) arrivals->completion();
    };
    loop.transition(group, tween);
  }
}

void groupsOutReplacedBy(std::string_view name) {
  const ScreenEntry* entry = findScreen(name);
  if (!entry) return;
  std::vector<TransitionEntry> leaving;
  for (const Replaced& replaced : entry->replaces) {
    const ScreenEntry* screen = findScreen(replaced.screen);
    if (!screen) continue;
    const auto take = [&](const GroupRef* field) {
      // The handle is copied into the entry, so pointing the field at a new group afterwards does
      // not send that one out. An absent group still gets an entry, with an empty label, and
      // groupsOut skips it.
      const GroupRef& group = *field;
      const rt::Group* shown = group.get();
      leaving.push_back({replaced.mode, shown ? shown->name : std::string(), group});
    };
    if (replaced.only) {
      take(replaced.only);
    } else {
      for (const GroupRef* field : screen->groups) take(field);
    }
  }
  groupsOut(leaving.size(), leaving);
}

}  // namespace tessaly
