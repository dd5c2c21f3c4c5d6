#pragma once

namespace tessaly {

// The splash: the maker's logo and the rights notices over the turning background.
void splashScreen();
// The dark square and the slowly turning picture behind every screen.
void startMovingBackground();

}  // namespace tessaly
