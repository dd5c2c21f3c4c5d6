#pragma once
// The display groups of the screens, as the screen registry names them: a screen builds its own,
// and any layer may look at one or take it down (the message window over the progress screen,
// the top bar over the match).
// Part of V (flow/variables.h); resetScreenGroups sets it back to these defaults at every start.
#include "base/display_refs.h"

namespace tessaly {

struct ScreenGroups {
  // From launch to the title: the splash, the ad, the disclaimer, the intro, the title and its
  // background (the start-up clears it as G_movingBackground, the splash knows it as G_rays:
  // both name the same group).
  GroupRef G_splash, G_ad, G_disclaimer, G_intro, G_title, G_movingBackground, G_rays;
  // The match, its reading view, the top bar, and the screens around it.
  GroupRef G_match, G_read, G_icons, G_progress, G_fullProgress, G_levelUp, G_rewardFireworks, G_spin;
  GroupRef G_message, G_tutorial, G_emailReg, G_connect, G_supportUs;
  GroupRef G_navigateBible, G_navigateChapter, G_navigateVerse;
  GroupRef G_settings;  // the player's settings: reading aloud, countdown, learning
  GroupRef G_transfer;  // the screen that shows a transfer code or takes one
  // The pause and please-wait layers (base/layers.h).
  GroupRef G_pause, G_pleaseWait;
};

extern ScreenGroups screenGroups;

void resetScreenGroups();

}  // namespace tessaly
