#pragma once
#include "runtime/input/touch.h"

namespace tessaly {

// The maker's ad for its other game, at most once per run unless forced (the more-games icon).
void adScreen(bool force = false);
// The ad's touch handler: a release in the picture's top-right corner, where its ✕ is drawn,
// closes the ad; anywhere else on the picture shows the note about the other game's store page.
void adTouch(const rt::TouchEvent& touch);
// Takes the ad off the screen, when it is up.
void removeAd();
// Whether a release at (x, y) on the screen is in the ad's close corner (the picture's).
bool inAdCloseCorner(double x, double y);

}  // namespace tessaly
