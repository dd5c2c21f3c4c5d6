#pragma once
// The screens' own state: ranking, wheel, pickers, title and connect screens.
// Part of V (flow/variables.h); resetScreensState sets it back to these defaults at every start.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/display_refs.h"
#include "runtime/anim/transitions.h"
#include "runtime/core/clock.h"
#include "runtime/display/node.h"
#include "runtime/native/native.h"

namespace tessaly {

struct ScreensState {
  // The version line, the music the screens start, the start-up background, and the reward
  // for registering.
  std::string version, buildVersion, fileBuildVersion;
  std::string startGameMusic, levelUpMusic;
  NodeRef background_D;
  int livesForRegistration = 7, goldForRegistration = 20;

  // Between matches: the ranking and its screen, the full progress view, the offers of lives
  // and gold, the level-up screen and the prize wheel.
  struct RankingRows {
    std::vector<std::string> rank, level, accuracy, name, location, facebookID;
  };
  std::optional<RankingRows> lastDisplayedRanking;  // the lists as last drawn
  std::vector<std::string> rankHeadings{"Rank", "", "Level & Accuracy", "Nickname"};
  GroupRef G_rankingRows;
  NodeRef thinking_D;
  rt::TimerId rankingRefreshTimer, connectPulseTimer;
  std::vector<int> livesForGold{5, 11, 18}, goldCostForLives{50, 100, 150};
  NodeRef wheel_D, wheelText_D, standL_D, standR_D, spin_D, spinText_D, bonusRound_D;
  rt::Ref<rt::Circle> spin_C;
  rt::TransitionId spinTransition;
  double maxRadius = 0, originalSpinY = 0, spinYoffset = 0;
  bool spinStatus = false;
  int rdm = 0, spinResult = 0;
  double endingRotation = 0, lastSpinRotation = 0;
  rt::TimerId spinWatcher;

  // Side screens: Bible navigation and the support prompt.
  int chosenBook = 0, chosenChapter = 0, chosenVerse = 0;  // 0: nothing chosen on that picker yet
  int chooserLeftRight = 0, chooserUpDown = 0;             // columns and rows of the current grid
  int chapterNumber = 0;                                   // the chosen chapter, for the verse picker's subtitle
  int versePickerFirstVerse = 1;           // first verse on the verse picker's page (151 on Psalm 119's second page)
  std::string goHereAfterSupportUsScreen;  // registry name the support prompt continues to

  // From launch to the match: the start-up screens, the title screen, connecting.
  bool firstAndOnlyAdDisplay = false;             // the ad was shown in this run
  std::optional<double> lastTimeHelpIconPressed;  // run-time clock; Play, Facebook and e-mail wait 2000 ms after it
  int resetCounter = 0;                           // taps on the game's name since the last hidden refill
  NodeRef email_B, fb_B, hilightFB_D, label_D;
  std::optional<double> timerAtlastConnectScreen;  // run-time clock of the last connect screen built

  // Moving the game to another device.
  std::weak_ptr<rt::TextField> transferCodeField;  // where the code is typed, while that screen is up
};

extern ScreensState screensState;

void resetScreensState();

}  // namespace tessaly
