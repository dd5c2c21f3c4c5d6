#pragma once
// Light rays sweeping across the screen: twenty bursts of five turning rays and their stars.
#include <functional>

namespace tessaly {

// Shows one sweep in a new screenGroups.G_rays (removed when its last star has gone); `after`, when
// given, runs half a screen transition after the call.
void showLightRays(std::function<void()> after = {});

}  // namespace tessaly
