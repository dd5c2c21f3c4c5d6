#pragma once
// V: the run-time state. Rebuilt empty at every start and filled by initializeVariablesOnce;
// never saved. Display handles are weak (`rt::Ref`): a removed group reads as absent even
// while its field still names it. Subsystems add their own fields here as they are built.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/audio/sound.h"
#include "runtime/display/geometry.h"
#include "runtime/display/node.h"
#include "runtime/native/native.h"

namespace tessaly {

// The 27 layout fractions of one screen axis, named by the digits after the decimal point.
#define TESSALY_LAYOUT_FRACTIONS(X)                                                                 \
  X(001, 0.001) X(002, 0.002) X(003, 0.003) X(004, 0.004) X(005, 0.005) X(006, 0.006) X(007, 0.007) \
  X(008, 0.008) X(009, 0.009) X(01, 0.01) X(02, 0.02) X(03, 0.03) X(04, 0.04) X(05, 0.05)         \
  X(06, 0.06) X(07, 0.07) X(08, 0.08) X(09, 0.09) X(10, 0.1) X(20, 0.2) X(30, 0.3) X(40, 0.4)      \
  X(50, 0.5) X(60, 0.6) X(70, 0.7) X(80, 0.8) X(90, 0.9)

using GroupRef = rt::Ref<rt::Group>;
using NodeRef = rt::Ref<rt::Node>;

struct Variables {
  // True once initializeVariablesOnce has run for this start (the log filter reads it).
  bool exists = false;

  // Log and names.
  int zPrintMode = 1;
  std::string appName, gameTitle, gameSubtitle, version, buildVersion, fileBuildVersion, gameVersion;
  double gameTitleFontSize = 0, gameSubtitleFontSize = 0;

  // Platform flags.
  int isAndroid = 0;
  int isIOS = 0;

  // Screen geometry and layout units.
  double W = 0, H = 0, MW = 0, MH = 0;
#define TESSALY_DECLARE_UNIT(digits, fraction) double W##digits = 0; double H##digits = 0;
  TESSALY_LAYOUT_FRACTIONS(TESSALY_DECLARE_UNIT)
#undef TESSALY_DECLARE_UNIT
  double mainFontSize = 0;
  std::vector<std::string> fonts;  // fonts[1] … fonts[6]; index 0 unused, as the game counts from 1
  std::string textDivider;

  // Transitions.
  int transitionTime = 450;
  std::string transitionInStatus, transitionOutStatus;  // "inProcess" or empty

  // Music.
  double defaultMusicLevel = 0.6;
  double lastTimeWePlayedHarpSound = 0;
  std::vector<std::string> gameMusic;
  int gameMusicIndex = 1;
  std::string answeredRightMusic, timesUpMusic, progressScreenMusic, startGameMusic, moneyMusic,
      levelUpMusic, levelUpArrives, readBibleMusic;
  std::vector<std::string> lastMusicFilenames;
  std::vector<double> lastMusicStartTimes;
  std::string currentMusic;

  // Sound and music: the channel and file of the track last started, the firework and crowd
  // cycles, and the effects loaded by initSoundAndMusic (null when a file could not be read).
  int musicChannel = 0;  // 0: no track started yet
  std::string lastMusicFilename;  // resource path of the track last opened
  int fireworkSound = 0;  // position in the firework cycle of the last firework sound, 1 … 5
  double fireworkSoundTimer = -1e9;  // run-time clock of the last firework sound (long ago at start)
  int crowdCounter = 0;  // crowd sound last played, 1 … 3
  rt::SoundRef s_newselection, s_rightAnswer, s_wrongAnswerMusic, s_buzz, s_slidedown, s_harp, s_coins, s_woosh,
      s_woosh2, s_score, s_gong1, s_gong2, s_bomb, s_bolt, s_metal, s_horn, s_cashregister, s_thunder, s_crowd1,
      s_crowd2, s_crowdscream, s_fanfare;
  std::vector<rt::SoundRef> fireworkSounds;  // fireworkSounds[1] … [4]; index 0 unused
  // The progress screen's title and the place it returns to after the whole Bible is finished.
  NodeRef progressTitle_D;
  float progressTitleHomeX = 0, progressTitleHomeY = 0;

  // Network and services.
  std::string serverPrefix;
  int numberOfNetworkRequests = 0;

  // Colours (red, green, blue, opacity).
  rt::Color color1a, color2a, color3a, color4a, color0a, strokeColor1a, strokeColor2a, colorSpinText, colorSpinButton;

  // Gold and lives of a new player: the device pair, and the pair used in the simulator.
  int defaultGold = 50, defaultLives = 7, defaultGoldSimulator = 50, defaultLivesSimulator = 7;

  // Counters and layout shared across screens.
  double topLineFontY = 0, bottomOfIcons = 0;
  double notchAddY = 0;
  int countedVerses = 0;

  // Bible tables, indexed from 1 as the game counts books and chapters (index 0 unused).
  std::vector<std::string> bookNames, bookFilenames;
  std::vector<std::vector<std::string>> bookNamesAndAbbrevs;
  std::vector<int> numberOfBookChapters, numberOfVersesPerBook;
  std::vector<std::vector<int>> versesInBookChapters;

  // System events.
  std::string lastEventType;

  // Development mode: passages play themselves (nothing in the game sets it).
  bool testAllVerses = false;

  // Display handles of the start-up and main screens.
  NodeRef background_D, ad_D;
  GroupRef G_ad, G_title, G_intro, G_disclaimer, G_match, G_splash, G_movingBackground, G_stars;
  GroupRef G_message, G_spin, G_tutorial, G_emailReg, G_icons, G_pause, G_connect, G_progress, G_pleaseWait;
  NodeRef pauseBG_D, pause_D, D_pleaseWait, close_D, continue_B;

  // Screen framework.
  struct QueuedAlert {
    std::string title, message;
    std::vector<std::string> buttons;
    std::function<void(const rt::AlertAnswer&)> onDone;
  };
  std::vector<QueuedAlert> nativeAlerts;  // the first entry is the one on screen
  std::map<std::string, GroupRef> iconGroups;
  std::optional<double> yAfterShowingTotals;  // the progress screen's totals line, once shown
  GroupRef G_navigateBible, G_navigateChapter;

  // Start-up screens.
  GroupRef G_rays;
  bool gameCenterSignedIn = false;

  // Effects: the fireworks of this start (one star list per group of V.G_stars, in order) and
  // the level-up sparkle, which stops once "Great!" is pressed. V.G_rays holds the light rays.
  struct FireworkStar {
    rt::Ref<rt::Image> image;
    rt::Vec2 start, target;  // in the firework group's coordinates
  };
  std::vector<std::vector<FireworkStar>> fireworkStars;
  GroupRef G_rewardFireworks;
  bool levelUpGreatButtonPressed = false;
};

extern Variables V;

// Process-wide flags: they outlive a restart and are reset only for a new process.
struct ProcessFlags {
  bool startGameFromHere = false;
  double startTime = 0;
  bool shownAdAlready = false;
  bool finallyFinishedInit = false;
  bool gameCenterLoggedInAlready = false;
  bool automationMode = false;
  bool testAllVerses = false;  // asked on the command line; each start copies it into V
  bool restoringGame = false;  // a game is being restored from the server: buttons ignore touches
  bool simulator = false;  // running as the development simulator (--simulator)
  std::function<void()> testCode;  // developer hook run by continueGame; empty in normal builds

  // Effects: firework counts and burst radius, sized for the device once per run (0 until
  // then), and the run-wide counter of the firework shown last (1 … count).
  int numberOfFireworks = 0, starsPerFirework = 0;
  double fireworkRadius = 0;
  int lastFireworkShown = 0;
};

extern ProcessFlags processFlags;

}  // namespace tessaly
