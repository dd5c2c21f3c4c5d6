/*
 * Fills the parts of V with the values a start needs: names, platform flags, screen units, fonts,
 * music, colours and the Bible tables. initializeVariablesOnce runs the helpers in a fixed order,
 * because later values are computed from earlier ones: setFonts needs the height that setScreen
 * reads from the display. Its callers reset V first, and system_initialize may adjust the font
 * size afterwards.
 */
#include "flow/initialize_variables.h"

#include "audio/audio_state.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "bible/book_tables.h"
#include "economy/economy_state.h"
#include "effects/effects_state.h"
#include "flow/flow_state.h"
#include "match/match_state.h"
#include "online/online_state.h"
#include "program_info.h"
#include "runtime/display/display.h"
#include "runtime/platform/device.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/bible_tables.h"
#include "state/records_state.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// Darkens a colour by scaling red, green and blue; the opacity passes through unchanged.
rt::Color scaled(rt::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void setNames() {
  matchState.appName = "quovera";
  uiState.gameTitle = "Lumora";
  uiState.gameSubtitle = "Tessaly";
  screensState.version = std::string(program::kVersion);
  screensState.buildVersion = "133";
  screensState.fileBuildVersion = "1";
  // The two texts are joined without a separator, so a version of "2.1" would give "2.1133". Both
  // must be set before this line.
  onlineState.gameVersion = screensState.version + screensState.buildVersion;
}

void setPlatformFlags() {
  const auto& device = rt::app().device().details();
  const bool android = device.platform == "android";
  // This flag ignores the simulator setting, unlike isIOS below: a simulator on a device that is
  // not Android leaves both flags at 0.
  effectsState.isAndroid = android ? 1 : 0;
  // Any device that is not Android counts as iOS, except the development simulator.
  onlineState.isIOS = !android && !processFlags.simulator ? 1 : 0;
}

void setScreen() {
  layoutUnits.W = rt::app().display().width();
  layoutUnits.H = rt::app().display().height();
  layoutUnits.MW = layoutUnits.W / 2;
  layoutUnits.MH = layoutUnits.H / 2;
// Sets the width and the height unit of each entry in the shared fraction list, so the units
// follow the list without a line of their own. An entry of 05 and 0.05 on a screen 320 wide sets
// W05 to 16. W and H must already hold the display's size.
#define TESSALY_SET_UNIT(digits, fraction)          \
  layoutUnits.W##digits = (fraction)*layoutUnits.W; \
  layoutUnits.H##digits = (fraction)*layoutUnits.H;
  TESSALY_LAYOUT_FRACTIONS(TESSALY_SET_UNIT)
#undef TESSALY_SET_UNIT
  uiState.gameTitleFontSize = 0.052 * layoutUnits.H;
  uiState.gameSubtitleFontSize = 0.05 * layoutUnits.H;
}

void setFonts() {
  // This is the size for ordinary screens; system_initialize shrinks it on tall or notched ones,
  // so it must be set before that runs.
  layoutUnits.mainFontSize = 0.05 * layoutUnits.H;
  // The first entry is a placeholder, which puts the font files at indexes 1 to 6.
  layoutUnits.fonts = {"",
                       "fonts/Arabella-Modified.ttf",
                       "fonts/ErasITC-Medium.ttf",
                       "fonts/Chivo-BlackItalic.ttf",
                       "fonts/KottaOne-Regular.ttf",
                       "fonts/LithosPro-Black.ttf",
                       "fonts/AnonymousPro-Italic.ttf"};
}

void setMusic() {
  audioState.defaultMusicLevel = 0.6;
  economyState.lastTimeWePlayedHarpSound = 0;
  audioState.gameMusic = {"m2331_02.mp3", "m2215_05_A.mp3", "m3104_07.mp3", "m3015_07.mp3", "m3010_01.mp3"};
  audioState.gameMusicIndex = 1;
  matchState.answeredRightMusic = "m1199_11-2.mp3";
  matchState.timesUpMusic = "m1199_58.mp3";
  audioState.progressScreenMusic = "m2991_03.mp3";
  screensState.startGameMusic = "m1717_26.mp3";
  audioState.moneyMusic = "m2080_03.mp3";
  screensState.levelUpMusic = "m1328_52.mp3";
  economyState.levelUpArrives = "m1001_64.mp3";
  audioState.readBibleMusic = "neverforget.mp3";
  audioState.lastMusicFilenames.clear();
  audioState.lastMusicStartTimes.clear();
  audioState.currentMusic.clear();
}

void setColours() {
  layoutUnits.color1a = {0, 0, 0.7f, 1};
  // Each shade is scaled from color1a and not from the shade before it: its blue of 0.7 becomes
  // 0.49, then 0.245, then 0.126.
  layoutUnits.color2a = scaled(layoutUnits.color1a, 0.7f);
  layoutUnits.color3a = scaled(layoutUnits.color1a, 0.35f);
  layoutUnits.color4a = scaled(layoutUnits.color1a, 0.18f);
  layoutUnits.color0a = {0.44f, 0.66f, 1, 1};
  layoutUnits.strokeColor1a = {0.209f, 0.417f, 0.863f, 1};
  layoutUnits.strokeColor2a = {1, 1, 1, 1};
  layoutUnits.colorSpinText = {1, 1, 1, 1};
  layoutUnits.colorSpinButton = {1, 1, 1, 0.35f};
  // The bars beside the content in a window of another shape, in the deep blue of the backgrounds.
  rt::app().setBackground(layoutUnits.color2a);
}

}  // namespace

void initializeVariablesOnce() {
  baseState.zPrintMode = 1;
  // clearPreviouslyDisplayedScreens reads this flag to tell whether an earlier start has left
  // screens to remove.
  baseState.exists = true;
  zprint('a', "Initializing VariablesOnce");
  setNames();
  setPlatformFlags();
  setScreen();
  zprint('a', "Width:", layoutUnits.W, ", Height:", layoutUnits.H);
  setFonts();
  flowState.textDivider = std::string(59, '=') + "\n";
  baseState.transitionTime = 450;
  baseState.transitionInStatus.clear();
  baseState.transitionOutStatus.clear();
  setMusic();
  onlineState.numberOfNetworkRequests = 0;
  setColours();
  setBibleTables(bibleTables);
  // Copied at each start because a restart resets V but keeps the process flags.
  recordsState.testAllVerses = processFlags.testAllVerses;
}

}  // namespace tessaly
