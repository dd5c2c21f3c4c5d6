#pragma once
#include <functional>

namespace tessaly {

// Removes the start-up, title and intro screens and the wheel (a player starting over).
void clearMostGroups();
// Removes every screen, then runs `next` after 1 ms. While a screen transition runs it tries
// again every 100 ms, so `next` runs once, after the transition.
void clearAllGroupsAndOptionallyGoTo(std::function<void()> next = nullptr);

}  // namespace tessaly
