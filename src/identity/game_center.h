#pragma once
#include <functional>
#include <string>

namespace tessaly {

// Starts the Game Center sign-in once per process on a device that has it; `next` runs
// once, 1 ms after the answer or after 10000 ms without one. Elsewhere `next` runs after 1 ms.
void initIOSgameCenter(const std::string& origin, std::function<void()> next = nullptr);

}  // namespace tessaly
