#include "flow/initialize_variables.h"

#include "base/diagnostics.h"
#include "base/variables.h"
#include "bible/book_tables.h"
#include "program_info.h"
#include "runtime/display/display.h"
#include "runtime/platform/device.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

rt::Color scaled(rt::Color c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

void setNames() {
  V.appName = "quovera";
  V.gameTitle = "Lumora";
  V.gameSubtitle = "Tessaly";
  V.version = std::string(program::kVersion);
  V.buildVersion = "133";
  V.fileBuildVersion = "1";
  V.gameVersion = V.version + V.buildVersion;
}

void setPlatformFlags() {
  const auto& device = rt::app().device().details();
  const bool android = device.platform == "android";
  V.isAndroid = android ? 1 : 0;
  // Any device that is not Android counts as iOS, except the development simulator.
  V.isIOS = !android && !processFlags.simulator ? 1 : 0;
}

void setScreen() {
  V.W = rt::app().display().width();
  V.H = rt::app().display().height();
  V.MW = V.W / 2;
  V.MH = V.H / 2;
#define TESSALY_SET_UNIT(digits, fraction) \
  V.W##digits = (fraction)*V.W;            \
  V.H##digits = (fraction)*V.H;
  TESSALY_LAYOUT_FRACTIONS(TESSALY_SET_UNIT)
#undef TESSALY_SET_UNIT
  V.gameTitleFontSize = 0.052 * V.H;
  V.gameSubtitleFontSize = 0.05 * V.H;
}

void setFonts() {
  V.mainFontSize = 0.05 * V.H;
  V.fonts = {"",
             "fonts/Arabella-Modified.ttf",
             "fonts/ErasITC-Medium.ttf",
             "fonts/Chivo-BlackItalic.ttf",
             "fonts/KottaOne-Regular.ttf",
             "fonts/LithosPro-Black.ttf",
             "fonts/AnonymousPro-Italic.ttf"};
}

void setMusic() {
  V.defaultMusicLevel = 0.6;
  V.lastTimeWePlayedHarpSound = 0;
  V.gameMusic = {"m2331_02.mp3", "m2215_05_A.mp3", "m3104_07.mp3", "m3015_07.mp3", "m3010_01.mp3"};
  V.gameMusicIndex = 1;
  V.answeredRightMusic = "m1199_11-2.mp3";
  V.timesUpMusic = "m1199_58.mp3";
  V.progressScreenMusic = "m2991_03.mp3";
  V.startGameMusic = "m1717_26.mp3";
  V.moneyMusic = "m2080_03.mp3";
  V.levelUpMusic = "m1328_52.mp3";
  V.levelUpArrives = "m1001_64.mp3";
  V.readBibleMusic = "neverforget.mp3";
  V.lastMusicFilenames.clear();
  V.lastMusicStartTimes.clear();
  V.currentMusic.clear();
}

void setColours() {
  V.color1a = {0, 0, 0.7f, 1};
  V.color2a = scaled(V.color1a, 0.7f);
  V.color3a = scaled(V.color1a, 0.35f);
  V.color4a = scaled(V.color1a, 0.18f);
  V.color0a = {0.44f, 0.66f, 1, 1};
  V.strokeColor1a = {0.209f, 0.417f, 0.863f, 1};
  V.strokeColor2a = {1, 1, 1, 1};
  V.colorSpinText = {1, 1, 1, 1};
  V.colorSpinButton = {1, 1, 1, 0.35f};
  // The bars beside the content in a window of another shape, in the deep blue of the backgrounds.
  rt::app().setBackground(V.color2a);
}

}  // namespace

void initializeVariablesOnce() {
  V.zPrintMode = 1;
  V.exists = true;
  zprint('a', "Initializing VariablesOnce");
  setNames();
  setPlatformFlags();
  setScreen();
  zprint('a', "Width:", V.W, ", Height:", V.H);
  setFonts();
  V.textDivider = std::string(59, '=') + "\n";
  V.transitionTime = 450;
  V.transitionInStatus.clear();
  V.transitionOutStatus.clear();
  setMusic();
  V.numberOfNetworkRequests = 0;
  setColours();
  setBibleTables(V);
  V.testAllVerses = processFlags.testAllVerses;
}

}  // namespace tessaly
