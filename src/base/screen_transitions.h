#pragma once
// Bringing screens in and taking them out. While either runs, baseState.transitionInStatus or
// baseState.transitionOutStatus is "inProcess" and no framework button reacts.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/display_refs.h"

namespace tessaly {

struct TransitionEntry {
  // Out: 0 fade (0.75 × transitionTime), 1 slide up, 2 fade and keep when last, 3 hide at
  // once and wait. In: 0 fade in at y = 0, any other mode slides to y = 0.
  int mode = 0;
  std::string label;  // the group's name, for the log
  GroupRef group;
  std::function<void()> onComplete;  // groupsIn: called when the last entry's transition ends
};

void groupsOut(std::size_t count, const std::vector<TransitionEntry>& entries);
void groupsIn(std::size_t count, const std::vector<TransitionEntry>& entries);
// Takes out what the registry's entry for the named screen says that screen replaces.
void groupsOutReplacedBy(std::string_view name);

}  // namespace tessaly
