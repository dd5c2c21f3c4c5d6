#pragma once
// V: the run-time state. Rebuilt empty at every start and filled by initializeVariablesOnce;
// never saved. Display handles are weak (`rt::Ref`): a removed group reads as absent even
// while its field still names it. Subsystems add their own fields here as they are built.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/anim/transitions.h"
#include "runtime/audio/sound.h"
#include "runtime/display/geometry.h"
#include "runtime/display/node.h"
#include "runtime/native/native.h"

namespace tessaly {

// The 27 layout fractions of one screen axis, named by the digits after the decimal point.
// clang-format off
// The list stays packed (clang-format lays a macro list out anew each run).
#define TESSALY_LAYOUT_FRACTIONS(X)                                                                 \
  X(001, 0.001) X(002, 0.002) X(003, 0.003) X(004, 0.004) X(005, 0.005) X(006, 0.006) X(007, 0.007) \
  X(008, 0.008) X(009, 0.009) X(01, 0.01) X(02, 0.02) X(03, 0.03) X(04, 0.04) X(05, 0.05)         \
  X(06, 0.06) X(07, 0.07) X(08, 0.08) X(09, 0.09) X(10, 0.1) X(20, 0.2) X(30, 0.3) X(40, 0.4)      \
  X(50, 0.5) X(60, 0.6) X(70, 0.7) X(80, 0.8) X(90, 0.9)
// clang-format on

using GroupRef = rt::Ref<rt::Group>;
using NodeRef = rt::Ref<rt::Node>;

// The match keeps the words of the passage on screen here (match/passage_on_screen.h).
struct PassageOnScreen;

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
#define TESSALY_DECLARE_UNIT(digits, fraction) \
  double W##digits = 0;                        \
  double H##digits = 0;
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
  std::string answeredRightMusic, timesUpMusic, progressScreenMusic, startGameMusic, moneyMusic, levelUpMusic,
      levelUpArrives, readBibleMusic;
  std::vector<std::string> lastMusicFilenames;
  std::vector<double> lastMusicStartTimes;
  std::string currentMusic;

  // Sound and music: the channel and file of the track last started, the firework and crowd
  // cycles, and the effects loaded by initSoundAndMusic (null when a file could not be read).
  int musicChannel = 0;              // 0: no track started yet
  std::string lastMusicFilename;     // resource path of the track last opened
  int fireworkSound = 0;             // position in the firework cycle of the last firework sound, 1 … 5
  double fireworkSoundTimer = -1e9;  // run-time clock of the last firework sound (long ago at start)
  int crowdCounter = 0;              // crowd sound last played, 1 … 3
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

  // Server protocol (accessDB): the repeat guard, the completion of each command position,
  // the last answers, and the values that commands send besides G.
  std::optional<double> lastTimeAccessedDatabase;
  std::shared_ptr<const void> lastParams;  // held by identity, and kept alive so no other record takes its address
  std::map<int, std::function<void()>> afterAccessingDBgoHere;
  std::string dbWebListenerString, webListenerString;
  int answersReadOffTheLoop = 0;  // long answers being parsed on a thread; later ones wait
  int noInternet = 0;
  std::string gettingRanking;  // ranking flag: empty (none), "preparingforbusy" or "busy"
  std::string noDBrecordYet;   // "YES" once this run decides to create a server record
  int noPromptToRestore = 0;
  std::optional<int> totalNumberOfRankingsWeHaveRoomToDisplay;  // known once the ranking was drawn
  std::vector<std::string> DB_rankList;                         // ranks of the listed players
  std::string price, itemPurchased;  // the store's price text and product of the last purchase
  std::string howManyPurchased;      // lives ":" gold of the last bundle granted, "100:250"
  int numberOfLivesReceivedForTradingGold = 0, numberOfGoldTradedForLives = 0;
  std::string newProgressReport;  // book:chapter:verse of the verse last completed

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

  // Match: the passage on screen and its blanks. Positions in the legal-word list count from 0.
  std::shared_ptr<PassageOnScreen> passage;
  int maxNumberOfVersesDisplayed = 0;
  double display_spaceWidth = 0, display_lineHeight = 0, display_questionWidth = 0;
  double verseDisplayWidth = 0, verseDisplayIndent = 0, verseDisplayHeight = 0;
  std::optional<int> lastGoodVerseToEnd;  // unset until the first layout of a start
  int endingVerse = 0;
  std::string currentVersesTitleText;
  double currentVersesTitleFontsize = 0;
  int totalNumberOfWordsDisplayed = 0;
  int numberOfBlanks = 0;
  std::vector<int> wordBlankPositionsInLegalWords;  // the blank list, in text order
  std::optional<int> currentBlank;
  NodeRef questionMark_D;
  NodeRef missedWords_D;  // learning aids: the curtain over a passage showing its missed words
  // A review round plays these missed verses ("book:chapter:verse"), the first now, one a passage.
  std::vector<std::string> reviewVerses;
  bool reviewRound = false;
  std::vector<rt::Color> fillColors{{0, 0.5f, 0.5f, 1}, {0, 0.25f, 0.25f, 1}, {0.5f, 0, 0, 1},
                                    {0, 0.5f, 0, 1},    {0, 0.25f, 0, 1},     {0, 0, 0.5f, 1},
                                    {0, 0, 0.25f, 1},   {0.5f, 0.5f, 0, 1},   {0.25f, 0.25f, 0, 1}};
  int fillCounter = 1;
  std::vector<rt::Color> colorsFilled;  // each blank's fill, in blank order
  std::vector<std::string> dontBlankTheseWords{
      "A",         "a",     "And",    "and",   "are",  "as",     "at",    "be",    "because", "been", "but",
      "can",       "can't", "come",   "could", "did",  "didn't", "do",    "don't", "for",     "from", "get",
      "got",       "had",   "have",   "here",  "how",  "In",     "in",    "is",    "It",      "it",   "just",
      "let",       "Let",   "not",    "of",    "okay", "on",     "or",    "out",   "really",  "so",   "some",
      "something", "that",  "that's", "The",   "the",  "then",   "There", "there", "this",    "to",   "was",
      "were",      "what",  "when",   "who",   "why",  "with",   "would", "-",     "?",       "—"};
  bool dontScrollWhenInitiallyShowingNewVerse = false;
  std::vector<std::string> wrongAnswers;  // words of the blanks that have cost a life in this passage
  GroupRef G_showVerses, G_showAnswers;
  NodeRef separator_D, rectBehindButtons_D, timerRect_D;
  double wordsFlyInTime = 750;

  // Match: answer words (by blank number, from 0), the bomb's dimming record, automation mode.
  std::vector<rt::Ref<rt::Text>> wordDisplayTextAsAnswers_D;
  std::vector<rt::Ref<rt::Rect>> wordDisplayTextAsAnswerHilightes_D;
  int howManyToAnswersToDim = 0;
  std::vector<int> positionsListToDim;
  int automationButtonMode = 0;  // 0 idle, 1 pick right, 2 pick wrong, 3 busy, 4 done
  int automationAccuracy = 10, automationWordCounter = 0, automationBlanksFilled = 0;
  std::vector<rt::TimerId> automationTimers;

  // Match screen: the countdown and the power-ups.
  int countdownTimer = 0, maxCountDownTimer = 0;
  NodeRef timer_D, timer_C;
  double timeUntilNextCountdown = 1000;
  bool addToScoreOnCountdown = false;
  rt::TimerId countdownTimerCallHandle;
  rt::TransitionId timerTransition, timerCircleTransition;
  bool pauseCountdownTimer = false, hourglassRecommendation = false, matchScreenEnding = false, timeRanUp = false;
  bool readMode = false, boltClicked = false;
  GroupRef G_read;
  int costOfBiblePowerUp = 3, costOfTimePowerUp = 5, costOfBombPowerUp = 7, costOfBoltPowerUp = 10;
  int livesForRegistration = 7, goldForRegistration = 20;

  // Match: the continue button, and the screens the match hands over to or takes down.
  GroupRef G_continue, currentContinueButtonGroup;
  NodeRef continue_C, continueCircles_D;
  rt::TransitionId continueTransition;
  std::string cameToTutorialPaneFrom;  // "Title" or "FBonTitleScreen"
  GroupRef G_fullProgress, G_levelUp, G_supportUs, G_navigateVerse;

  // Counters: the top bar.
  NodeRef emoji_D, scoreTextObj_D, level_D, levelTextObj_D, heart_D, livesTextObj_D, goldCoin_D, goldTextObj_D;
  double topLineFontSize = 0;
  double lastIconDisplayTime = -1e9;  // run-time clock of the last forced rebuild
  int goldOnItsWayOut = 0;            // coins of accepted payments not yet taken: a payment counts them as spent
  // Units scheduled or in flight but not landed yet: a stop of the game lands them at once, and a
  // unit that comes after finds nothing left to land.
  int goldOnItsWayIn = 0, livesOnTheirWayIn = 0, livesOnTheirWayOut = 0, levelsOnTheirWayIn = 0;
  double scoreOnItsWayIn = 0;

  // Between matches: the ranking and its screen, the full progress view, the offers of lives
  // and gold, the level-up screen and the prize wheel.
  std::vector<std::string> DB_levelList, DB_accuracyList, DB_nickNameList, DB_locationList, DB_facebook_IDlist;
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
  // Account synchronisation: lookups of the row this run created, while it cannot be found.
  int lookupsAfterCreating = 0;
  // Verse reports not yet acknowledged (kept in verse-reports.json), those on their way now,
  // and the retry while the server cannot be reached.
  std::vector<std::string> waitingVerseReports, verseReportsOnTheirWay;
  std::unordered_set<std::string> waitingVerseReportSet;  // the same as waitingVerseReports
  bool verseReportRetryPending = false, verseReportsSavePending = false;
  double verseReportRetryDelay = 0;

  // Side screens: Bible navigation, tutorial, support prompt, rating and sharing, reminders.
  int chosenBook = 0, chosenChapter = 0, chosenVerse = 0;  // 0: nothing chosen on that picker yet
  int chooserLeftRight = 0, chooserUpDown = 0;             // columns and rows of the current grid
  int chapterNumber = 0;                                   // the chosen chapter, for the verse picker's subtitle
  int versePickerFirstVerse = 1;           // first verse on the verse picker's page (151 on Psalm 119's second page)
  std::string goHereAfterSupportUsScreen;  // registry name the support prompt continues to
  bool askForRatingNotMoreThanOncePerSession = false;
  std::string gotoURL;                      // the page gotoURL opens next
  rt::TimerId notificationWaitTimer;        // the title screen's wait for the server record
  std::function<void()> onReminderArrived;  // the daily free lives, when a reminder comes in

  // From launch to the match: the start-up screens, the title screen, connecting and e-mail
  // registration, the daily free lives.
  bool firstAndOnlyAdDisplay = false;             // the ad was shown in this run
  bool reachedTitleScreen = false;                // the title screen was built in this run
  std::optional<double> lastTimeHelpIconPressed;  // run-time clock; Play, Facebook and e-mail wait 2000 ms after it
  int resetCounter = 0;                           // taps on the game's name since the last hidden refill
  NodeRef email_B, fb_B, hilightFB_D, label_D;
  std::optional<double> timerAtlastConnectScreen;  // run-time clock of the last connect screen built
  int freeLivesTomorrow = 5;
  std::vector<std::string> inquiryEmailList{"First Name", "Last Name", "Nickname", "Email Address", "Confirm Email"};
  // Words a nickname may not be; compared with the whole nickname, capitals counting.
  std::vector<std::string> badWords{"ass",  "fag",  "fuk",  "cum",  "jiz",  "tit",  "wtf",  "anal", "anus",
                                    "arse", "butt", "clit", "cock", "coon", "crap", "cunt", "damn", "dick",
                                    "dyke", "fuck", "gook", "hell", "shag", "jism", "kike", "piss", "poop",
                                    "porn", "Shit", "shit", "slut", "spic", "turd", "twat", "wank", "Fuck"};

  // Store bundles, by position 1 … 5 (index 0 unused, as the game counts from 1). The price and
  // offer texts are the defaults until the store's own texts replace them (Google Play).
  std::vector<std::string> productIDs{"", "g50l20", "g100l50", "g250l100", "g600l250", "g1000l400"};
  std::vector<std::string> productIDs4iOS{"", "G50L20", "G100L50", "G250L100", "G600L250", "G1000L400"};
  std::vector<int> livesForCost{0, 20, 50, 100, 250, 400};
  std::vector<int> goldForCost{0, 50, 100, 250, 600, 1000};
  std::vector<std::string> costForLivesAndGold{"", "$2.99", "$5.99", "$9.99", "$18.99", "$24.99"};
  std::vector<std::string> productDescriptions{"",
                                               ">20 Lives & 50 Gold  $2.99",
                                               ">50 Lives & 100 Gold  $5.99",
                                               ">100 Lives & 250 Gold  $9.99",
                                               ">250 Lives & 600 Gold  $18.99",
                                               ">400 Lives & 1000 Gold  $24.99"};
  // What the store reported per position: local price text, plain price (App Store), price in
  // millionths and currency code (Google Play), price locale (App Store).
  std::vector<std::string> purchaseCostTable = std::vector<std::string>(6);
  std::vector<double> notLocalizedPrice = std::vector<double>(6);
  std::vector<long long> priceAmountMicros = std::vector<long long>(6);
  std::vector<std::string> priceCurrencyCode = std::vector<std::string>(6), priceLocale = std::vector<std::string>(6);
  std::string currentPurchaseID;    // id of the purchase under way
  std::string goHereAfterPurchase;  // screen to open once a purchase completes; empty: none

  // Facebook: the login waiting for an answer (run-time clock of its start), the open
  // "Facebook Timeout" question, and the callbacks the last login was given.
  std::optional<double> timeOfFacebookLogin;
  rt::AlertId facebookTimeoutAlertHandle;
  std::function<void()> lastFBlistener, lastLoginFBFailedListener;

  // Keyboard play and reading aloud.
  NodeRef keyboardFocus_D;               // the touch target the focus ring is on
  rt::Vec2 keyboardFocusAt;              // where it was, for the arrows once it has gone
  GroupRef G_keyboard;                   // the ring and the key hints, in the overlay while the keyboard is in use
  std::string typedLetters;              // the match: letters typed to narrow the answer words
  GroupRef G_settings;                   // the player's settings: reading aloud, countdown, learning
  std::vector<std::string> speechQueue;  // utterances waiting to be spoken, oldest first
  int speechChannel = 0;                 // the channel speaking now, 0 when silent
  std::uint64_t speechTurn = 0;          // counts utterances started, so a stopped one's end is ignored
  double musicDuck = 1;                  // the music's level factor: lowered while speech plays

  // Moving the game to another device.
  GroupRef G_transfer;                             // the screen that shows a transfer code or takes one
  std::weak_ptr<rt::TextField> transferCodeField;  // where the code is typed, while that screen is up
  std::string transferCode;                        // the code typed, until its statement is built
  bool gameElsewhereOnServer = false;              // the player's game is kept on a device this one cannot open
  bool toldGameMovedAway = false;                  // the old device's alert is shown once per start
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
  bool testAllVerses = false;            // asked on the command line; each start copies it into V
  bool restoringGame = false;            // a game is being restored from the server: buttons ignore touches
  bool simulator = false;                // running as the development simulator (--simulator)
  std::function<void()> testCode;        // developer hook run by continueGame; empty in normal builds
  std::function<void()> openAtHandOver;  // --open: takes the start-up's place once, then is cleared
  bool newRecordCreated = false;         // server protocol: this run created the player's server record
  bool alreadyRecordedSession = false;   // match: this process has sent reportSession
  bool justRestoredGame = false;         // a restore from the server ran: the next title screen records today
  bool askForNotificationsOnlyOncePerSession = false;  // cleared by a restore, so the question may come again

  // Effects: firework counts and burst radius, sized for the device once per run (0 until
  // then), and the run-wide counter of the firework shown last (1 … count).
  int numberOfFireworks = 0, starsPerFirework = 0;
  double fireworkRadius = 0;
  int lastFireworkShown = 0;

  // Start-up: the plain background drawn before the first start (it lives outside V, which
  // that start rebuilds), and the load-time work done once per run of the program.
  rt::Ref<rt::Rect> startupBackground;
  bool sharedCodeLoaded = false;
  bool facebookStarted = false;

  // Start-up screens: a touch on the ad is being handled (cleared by the more-games icon and
  // when the note about the ad is dismissed).
  bool adTouchedAlready = false;

  // Store: connected once per process (the listener is the game's own transaction handler).
  bool storeConnected = false;

  // Facebook module: the one command pending and one callback per kind, each called at most
  // once; the share text goes before the invitation line of the next share.
  std::string facebookCommand;  // "login", "shareLinkDialog", "getUserInfo", "logout" or ""
  std::function<void()> fbLOGIN, fbLOGINFAILED;
  std::function<void(const nlohmann::json& answer)> fbGET_USER_INFO;
  std::function<void(bool posted)> fbSHARE_LINK_DIALOG;
  std::string facebookShareText;
  // Profile pictures being downloaded, by file name, so one id is fetched once at a time; each
  // with the pictures that show the default until it has arrived.
  std::map<std::string, std::vector<rt::Ref<rt::Image>>> photosDownloading;
  // Sign in with Apple: the simulator offers it on the first connect screen of the run only.
  bool appleButtonOfferedInSimulator = false;

  // Keyboard play: keys of the screen showing (the match's answer and power-up keys), heard
  // before the focus ring's, and what draws that screen's key hints while the keyboard is in use.
  std::function<bool(const std::string& key)> screenKeys;
  std::function<void(rt::Group& hints)> screenKeyHints;
  bool keyboardPlayInstalled = false;  // the runtime's keyboard and a frame hook lead to the game
};

extern ProcessFlags processFlags;

}  // namespace tessaly
