#pragma once

namespace tessaly {

// The splash: the maker's logo and the rights notices over the turning background.
void splashScreen();
// The dark square and the slowly turning picture behind every screen.
void startMovingBackground();
// The turning picture: the splash's first frame shows it, so it is decoded ahead.
inline constexpr const char* kTurningBackgroundPicture = "images/bg.jpg";

}  // namespace tessaly
