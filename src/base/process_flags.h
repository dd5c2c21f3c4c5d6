#pragma once
#include <functional>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "runtime/display/node.h"

namespace tessaly {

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
