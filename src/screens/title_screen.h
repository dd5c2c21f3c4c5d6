#pragma once

namespace tessaly {

// The title screen, the game's home.
void titleScreen();
// Removes the title screen's group.
void clearTitleGroup();
// A Facebook login started on the title screen failed: its icon comes back dimmed and usable.
void facebookLoginFailed_title();
// A Facebook login started on the title screen or from the tutorial succeeded.
void afterConnectToFacebook_title();

// The side of a title-screen icon: 17 % of the width on a 16:9 screen, more on a taller one.
double titleIconSize();
// Upper edge of icon slot `slot` (1 the lowest) of the two icon columns.
double titleIconSlotTop(int slot);

}  // namespace tessaly
