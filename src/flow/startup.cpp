/*
 * Takes the game from its first background rectangle to the screen that follows the splash, then
 * answers system events. entry schedules firstStartGame, which shows the splash and leaves
 * finishTheStart until a frame has been presented; startGame runs both at once. finishTheStart
 * reads the saves, starts the services and hands continueGame to Game Center as a callback, and
 * continueGame chooses what comes next. The steps share G, V and the process flags; the flags
 * outlive a restart and so guard the work done once per run.
 */
#include "flow/startup.h"

#include <chrono>
#include <utility>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/settings.h"
#include "economy/counters.h"
#include "economy/daily_lives.h"
#include "economy/store.h"
#include "effects/effects_state.h"
#include "effects/fireworks.h"
#include "flow/account_sync.h"
#include "flow/flow_state.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "identity/facebook.h"
#include "identity/game_center.h"
#include "match/match_keys.h"
#include "notify/notifications.h"
#include "online/location.h"
#include "online/online_state.h"
#include "online/verse_reports.h"
#include "runtime/audio/audio.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/native/native.h"
#include "runtime/platform/freed_memory.h"
#include "runtime/runtime.h"
#include "screens/ad_screen.h"
#include "screens/continue_at_start_up.h"
#include "screens/screens_state.h"
#include "screens/splash_screen.h"
#include "state/file_ops.h"
#include "state/gamer_fields.h"
#include "state/saved_files.h"
#include "ui/keyboard_play.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// Shared by the steps that leave the splash and by the sending of waiting verse reports; the test
// code uses a shorter delay.
constexpr double kHandOverDelay = 2001;

}  // namespace

void entry() {
  auto& app = rt::app();
  processFlags.startTime = 0;
  auto background = app.display().newRect(nullptr, 0, 0, app.display().width(), app.display().height());
  background->name = "startupBackground";
  background->fill = rt::Paint::solid(21 / 255.0f, 0, 193 / 255.0f);
  // Held in the process flags because showTheSplash resets V before it removes this rectangle.
  processFlags.startupBackground = background;
  // A second call draws the background again but schedules no second start.
  if (!processFlags.startGameFromHere) {
    processFlags.startGameFromHere = true;
    processFlags.startTime = app.loop().now();
    zprint('a', "VERY, VERY FIRST startGame");
    app.loop().after(1, firstStartGame);
  }
}

void clearPreviouslyDisplayedScreens() {
  if (!baseState.exists) return;
  screensState.background_D.remove();
  baseState.ad_D.remove();
  for (GroupRef* g :
       {&screenGroups.G_ad, &screenGroups.G_title, &screenGroups.G_intro, &screenGroups.G_disclaimer,
        &screenGroups.G_match, &screenGroups.G_splash, &screenGroups.G_movingBackground, &effectsState.G_stars}) {
    g->remove();
  }
}

void startGame() {
  showTheSplash();
  finishTheStart();
}

void firstStartGame() {
  showTheSplash();
  // Nothing of what follows is on the splash: it waits until the splash is on the screen.
  // Every request of the start is sent from there, after the saved progress and verse reports
  // are read, so no answer can meet them unread.
  rt::app().loop().afterPresent(finishTheStart);
}

void showTheSplash() {
  zprint('T', "******************** startGame");
  // The old screens must go before resetForRestart, because the handles that reach them live in V.
  clearPreviouslyDisplayedScreens();
  rt::app().audio().stopAll();
  resetForRestart();
  // Set after the reset, which would clear it; the settings themselves survive a restart.
  onlineState.serverPrefix = settings().text("serverPrefix");
  initializeVariablesOnce();
  loadGame();
  setUnsetGamerVariables();
  // Runs after loadGame, so that the present device's details replace any saved ones, and after
  // initializeVariablesOnce, whose font size it may shrink.
  system_initialize();
  // A musicOn of 0 gives silence, and 1 gives the default level of 0.6.
  setMusicVolume(G.musicOn.number() * audioState.defaultMusicLevel);  // the splash may start the music
  processFlags.startupBackground.remove();
  splashScreen();
}

void finishTheStart() {
  saveGame();
  loadProgress();
  loadWaitingVerseReports();
  saveGame();
  findRecordAtStart();
  if (!processFlags.sharedCodeLoaded) {
    processFlags.sharedCodeLoaded = true;
    sizeFireworksForDevice();
    copySharePicture();
  }
  loadSoundEffects();
  installKeyboardPlay();
  installMatchKeys();
  if (!processFlags.facebookStarted) {
    processFlags.facebookStarted = true;
    initFacebook();
  }
  initNotifications(addLivesEveryDayIfZero);
  if (const auto& launched = rt::app().device().launchNotification) {
    zprint('a', "Launched from a notification: ", launched->kind, " badge:", launched->badge);
    notificationListener(*launched);
  }
  products_init();
  // The rest of the start hangs on this callback. The call made on resume passes none, so it does
  // not repeat the hand-over.
  initIOSgameCenter("startGame", continueGame);
}

void continueGame() {
  zprint('a', "----------- continueGame");
  getIPandCountry();
  go2(Step{kHandOverDelay, "sendWaitingVerseReports", sendWaitingVerseReports});
  prepareFireworks();
  // Exactly one branch takes over from the splash: the test code first, then a requested screen,
  // then the ad, then the usual continuation. The ad is skipped once clickedAd is "YES" or once it
  // has been shown in this run, so a restart after it reaches the last branch.
  if (processFlags.testCode) {
    go2(Step{500, "testCode", processFlags.testCode});
  } else if (processFlags.openAtHandOver) {
    // The exchange empties the hook while scheduling it, so a later restart does not open the
    // requested screen again.
    go2(Step{kHandOverDelay, "openAtHandOver", std::exchange(processFlags.openAtHandOver, nullptr)});
  } else if (!(G.clickedAd == "YES") && !processFlags.shownAdAlready) {
    processFlags.shownAdAlready = true;
    // Counts of 0, 1 and 2 show the alert and become 1, 2 and 3; from 3 on the ad opens without
    // it. The count is part of the gamer record and so carries over between runs.
    if (G.triviaEncouragementCounter.number() < 3) {
      G.triviaEncouragementCounter = G.triviaEncouragementCounter.number() + 1;
      saveGame();
      rt::app().native().showAlert(
          "Welcome to Tessaly!", "This game has no paid ads. Please accept our offer to install 'Sorrelby' and Enjoy!",
          {"OK"}, nullptr);
    }
    go2(Step{kHandOverDelay, "adScreen", [] { adScreen(); }});
  } else {
    go2(Step{kHandOverDelay, "continueAtStartUp", continueAtStartUp});
  }
  saveGame();
  processFlags.finallyFinishedInit = true;
  auto& device = rt::app().device();
  // Attached this late so that, on the first start, no system event reaches the handlers before
  // the saves are read and the services started.
  device.onSystemEvent = onSystemEvent;
  device.onLowMemory = onMemoryWarning;
}

void system_initialize() {
  auto& app = rt::app();
  // A seed of 0 means none was asked for, and the wall clock in whole seconds is used. Another
  // value leaves the generator alone, which keeps a seeded run repeatable.
  if (app.options().seed == 0) {
    const auto seconds =
        std::chrono::duration_cast<std::chrono::seconds>(app.loop().wallClock().time_since_epoch()).count();
    app.random().seed(static_cast<std::uint64_t>(seconds));
  }
  app.device().setKeepAwake(true);
  app.device().setStatusBarHidden(true);
  app.display().setDefaultAnchor(0, 0);
  getDeviceDetails();
  zprint('Y', "Platform:", G.platform.text());
  zprint('Y', "PlatformVersion:", G.platformVersion.text());
  zprint('Y', "G.iOSversion:", G.iOSversion.text());
  zprint('Y', "Environment:", G.environment.text());
  zprint('Y', "System Country:", G.systemLocaleCountry.text());
  zprint('Y', "System Language:", G.systemLocaleLanguage.text());
  zprint('Y', "DeviceID:", G.deviceID.text());
  zprint('Y', "Store:", G.store.text());
  // Needs the notch flag set by getDeviceDetails and the size set by setFonts. A screen of 390 by
  // 844 has a ratio of about 2.16, above 16:9's 1.78, so its font size of 42.2 becomes about 35.4.
  if (layoutUnits.H / layoutUnits.W > 16.0 / 9.0 || G.phoneHasNotch == "YES") layoutUnits.mainFontSize *= 0.84;
}

void getDeviceDetails() {
  const rt::DeviceDetails& d = rt::app().device().details();
  const bool simulator = processFlags.simulator;
  G.environment = simulator ? "simulator" : d.environment;
  G.platform = simulator ? "MacOS X" : d.platform;
  G.platformVersion = d.platformVersion;
  // Keeps the first four characters, so "17.5.1" is stored as "17.5". In the simulator the
  // platform is "MacOS X", and this field is left as it was.
  if (G.platform == "ios") G.iOSversion = G.platformVersion.text().substr(0, 4);
  G.deviceManufacturer = d.manufacturer;
  G.deviceModel = d.model;
  G.systemLocaleCountry = d.localeCountry;
  G.systemLocaleLanguage = d.localeLanguage;
  G.deviceID = d.deviceID;
  G.deviceArchitecture = d.architecture;
  if (d.topInset > 0) G.phoneHasNotch = "YES";
  if (G.platform == "android")
    G.androidApiLeveloriOSmodel = d.androidApiLevel;
  else
    G.androidApiLeveloriOSmodel = simulator ? "simulator" : d.model;
  G.store = d.targetStore;
  uiState.notchAddY = d.topInset;
}

void onSystemEvent(const rt::SystemEvent& event) {
  const std::string type = rt::systemEventName(event.type);
  zprint('Y', "System event:", type);
  // Repeats of one type in a row are handled once: Suspend, Suspend, Resume runs the suspend
  // branch a single time. The last type is kept in V, so a restart forgets it.
  if (type == flowState.lastEventType) return;
  flowState.lastEventType = type;
  auto& app = rt::app();
  switch (event.type) {
    case rt::SystemEventType::Suspend:
      app.device().setKeepAwake(false);
      landEverythingOnItsWay();  // a phone may end a game in the background without a word
      break;
    case rt::SystemEventType::Exit: landEverythingOnItsWay(); break;
    case rt::SystemEventType::Resume:
      app.device().setKeepAwake(true);
      // The age is measured from the first start of the run, not from the last suspend. Once past
      // the limit, every resume handled here starts Game Center again.
      if (app.loop().now() - processFlags.startTime > 300000) {
        processFlags.gameCenterLoggedInAlready = false;
        initIOSgameCenter("applicationResume");
      }
      if (onlineState.isIOS == 1 && app.device().badge() > 0) app.device().setBadge(0);
      addLivesEveryDayIfZero();
      if (!processFlags.simulator) checkForUnansweredFacebookLogin();
      break;
    default: break;
  }
}

// The memory is logged before and after the release, so the two lines show its effect.
void onMemoryWarning() {
  zprint('*', showMemoryInfo());
  rt::returnFreedMemory();
  zprint('*', showMemoryInfo());
}

}  // namespace tessaly
