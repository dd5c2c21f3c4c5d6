#pragma once

namespace tessaly {

// The splash: the maker's logo and the rights notices over the turning background.
void splashScreen();
// The dark square and the slowly turning picture behind every screen.
void startMovingBackground();
// The maker's ad for its other game, at most once per run unless forced.
void adScreen(bool force = false);
// The next screen after the splash or the ad.
void continueAtStartUp();

}  // namespace tessaly
