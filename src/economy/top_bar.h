#pragma once
// The top bar: score, level, lives and gold, each an icon followed by its number.

namespace tessaly {

// Builds the bar when its score number has gone, otherwise refreshes its texts and places.
void displayIcons();
void displayIconsIfNotOnTitleScreen();

}  // namespace tessaly
