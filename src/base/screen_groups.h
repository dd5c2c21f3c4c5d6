#pragma once
// The display groups of the screens, as the screen registry names them.
// Part of V (flow/variables.h); resetScreenGroups sets it back to these defaults at every start.
#include "base/display_refs.h"

namespace tessaly {

struct ScreenGroups {
  // Display handles of the start-up and main screens.
  GroupRef G_ad, G_title, G_intro, G_disclaimer, G_match, G_splash, G_movingBackground;
  GroupRef G_message, G_spin, G_tutorial, G_emailReg, G_icons, G_pause, G_connect, G_progress, G_pleaseWait;

  GroupRef G_navigateBible, G_navigateChapter;

  // Start-up screens.
  GroupRef G_rays;

  GroupRef G_rewardFireworks;

  // Match screen: the countdown and the power-ups.
  GroupRef G_read;

  // Match: the continue button, and the screens the match hands over to or takes down.
  GroupRef G_fullProgress, G_levelUp, G_supportUs, G_navigateVerse;

  // Keyboard play and reading aloud.
  GroupRef G_settings;  // the player's settings: reading aloud, countdown, learning

  // Moving the game to another device.
  GroupRef G_transfer;  // the screen that shows a transfer code or takes one
};

extern ScreenGroups screenGroups;

void resetScreenGroups();

}  // namespace tessaly
