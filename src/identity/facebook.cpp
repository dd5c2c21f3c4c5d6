/*
 * Connects the player through Facebook and shares links, with the pending command and its
 * callbacks held in processFlags. A login, user-info request or share stores its command and goes
 * through permissionStep, which logs in first when there is no access token. The SDK's events come
 * back through facebookListener, and a successful login leads on to the user-info request or to a
 * waiting share. The user's data then goes into the gamer record. identityState keeps the login's
 * start time and last callbacks for the timeout question. On a device, initFacebook must run
 * first, because it gives the SDK its listener.
 */
#include "identity/facebook.h"

#include <nlohmann/json.hpp>

#include "base/alerts.h"
#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "identity/identity_state.h"
#include "identity/player_names.h"
#include "identity/profile_photos.h"
#include "online/access_db.h"
#include "runtime/core/loop.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "runtime/services/facebook.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

using nlohmann::json;

constexpr const char* kLogin = "login";
constexpr const char* kShareLinkDialog = "shareLinkDialog";
constexpr const char* kGetUserInfo = "getUserInfo";
constexpr const char* kLogout = "logout";
constexpr const char* kInvitation = "Come And Play This New Bible Tessaly Game!";
constexpr double kResumeCheckMs = 1000;

rt::Facebook& sdk() { return rt::app().facebook(); }
auto& module() { return processFlags; }

// Calls the callback held in `slot` once: the slot is empty before the call runs.
template <class Fn, class... Args>
void callOnce(Fn& slot, Args&&... args) {
  // The slot is emptied before the call because the callback may start a new login or share that
  // fills it again; clearing afterwards would wipe out that new callback.
  if (!slot) return;
  Fn fn = std::move(slot);
  slot = nullptr;
  fn(std::forward<Args>(args)...);
}

void closeTimeoutAlert() {
  if (!identityState.facebookTimeoutAlertHandle.valid()) return;
  const rt::AlertId open = identityState.facebookTimeoutAlertHandle;
  // Cleared before the alert is closed, so a nested call finds no handle and does not close it a
  // second time.
  identityState.facebookTimeoutAlertHandle = {};
  rt::app().native().closeAlert(open);
}

void runCommand() {
  if (module().facebookCommand == kGetUserInfo) {
    sdk().request("me", "GET", {{"fields", "name,email"}});
  } else if (module().facebookCommand == kShareLinkDialog) {
    // The text is read from processFlags, not passed in, so that it outlasts a login that had to
    // come between the share request and this dialog.
    sdk().showDialog("link", {{"name", "Facebook Share"},
                              {"link", settings().text("gameStoreLink")},
                              {"picture", ""},
                              {"description", module().facebookShareText + "\n" + kInvitation}});
  }
}

// Every command passes here: it needs a started SDK and, but for logout, an access token.
void permissionStep() {
  const std::string& command = module().facebookCommand;
  if (!sdk().isActive()) {
    zprint('f', "Please wait for Facebook to finish initializing before checking the current access token");
    return;
  }
  // Without a token the command is not run now: a login starts, and onSessionEvent picks up the
  // work when it succeeds. Logout is left out, or asking to log out would open a login.
  if (sdk().accessToken().empty()) {
    if (command != kLogout) sdk().login({"email"});
    return;
  }
  if (command == kShareLinkDialog || command == kGetUserInfo) {
    runCommand();
  } else if (command == kLogin) {
    // A token alone does not finish a login: while the record's e-mail is still "none", Facebook
    // is asked again with the e-mail permission. Otherwise no SDK event will follow, so the start
    // time is cleared and the success callback run here; left set, the time would make the resume
    // check report a timeout.
    if (G.email == "none") {
      sdk().login({"email"});
    } else {
      identityState.timeOfFacebookLogin.reset();
      callOnce(module().fbLOGIN);
    }
  }
}

// Said as a phone without the Facebook app would; `then` runs once the player has read it.
void notAvailableHere(const std::string& what, std::function<void()> then = nullptr) {
  zprint('f', what, ": Facebook is not available on this device");
  showAlert("Facebook", "Facebook is not available on this device.", {"OK"},
            [then = std::move(then)](const rt::AlertAnswer&) {
              if (then) then();
            });
}

void onSessionEvent(const rt::FacebookEvent& event) {
  if (event.phase != "login") {
    if (module().fbLOGINFAILED) {
      callOnce(module().fbLOGINFAILED);
      goToScreen("titleScreen", 1, {"Facebook Failed"});
    }
    return;
  }
  // A share that had to log in first left its callback and text behind, so it starts over here,
  // now with a token. Other logins go on to fetch the name and e-mail.
  if (module().fbSHARE_LINK_DIALOG) {
    shareOnFacebook(std::move(module().fbSHARE_LINK_DIALOG), module().facebookShareText);
  } else {
    getFacebookUserInfo(afterGetFacebookUserInfo);
  }
}

void onRequestEvent(const rt::FacebookEvent& event) {
  if (event.isError) {
    zprint('f', "Facebook request error: ", event.response);
    return;
  }
  const json data = parseBoundedJson(event.response);
  if (data.is_discarded()) {
    zprint('f', "Facebook answer is not JSON: ", event.response);
    return;
  }
  // An answer is delivered only while user info is still the pending command; if a share, login or
  // logout has replaced it, the answer is dropped.
  if (module().facebookCommand == kGetUserInfo) callOnce(module().fbGET_USER_INFO, data);
}

void facebookListener(const rt::FacebookEvent& event) {
  // Any event, even a failure, counts as Facebook's answer, so the waiting time and an open
  // timeout question go first. The handlers' callbacks may start another login, whose new start
  // time must not be cleared here.
  identityState.timeOfFacebookLogin.reset();
  closeTimeoutAlert();
  switch (event.kind) {
    case rt::FacebookEvent::Kind::Session: onSessionEvent(event); break;
    case rt::FacebookEvent::Kind::Request: onRequestEvent(event); break;
    case rt::FacebookEvent::Kind::Dialog:
      if (module().facebookCommand == kShareLinkDialog && event.response.find("success") != std::string::npos) {
        callOnce(module().fbSHARE_LINK_DIALOG, true);
      }
      module().facebookShareText.clear();
      break;
  }
}

// The simulator's stand-in for Facebook's answer: a two-word name, an e-mail and an id; the
// usual id has no picture, a test may give one that has.
json simulatorAnswer() {
  return {{"name", settings().text("simulatorFacebookName")},
          {"email", settings().text("simulatorFacebookEmail")},
          {"id", settings().text("simulatorFacebookID")}};
}

std::optional<std::string> textOrNumber(const json& data, const char* key) {
  const auto found = data.find(key);
  if (found == data.end()) return std::nullopt;
  if (found->is_string()) return found->get<std::string>();
  // The unsigned test comes first because the JSON library also reports unsigned values as
  // integers, and the largest of them would not fit a signed type. The number 12345 becomes
  // "12345"; fractions, null and other types give no id.
  if (found->is_number_unsigned()) return std::to_string(found->get<unsigned long long>());
  if (found->is_number_integer()) return std::to_string(found->get<long long>());
  return std::nullopt;
}

void askAgainAfterTimeout() {
  // The question takes over from the timer: with the start time cleared, the resume check stops.
  // "Yes" sets a new time through loginToFacebook.
  identityState.timeOfFacebookLogin.reset();
  closeTimeoutAlert();
  identityState.facebookTimeoutAlertHandle = rt::app().native().showAlert(
      "Facebook Timeout", "Facebook did not respond properly. Do you want to try again?", {"Yes", "No"},
      [](const rt::AlertAnswer& answer) {
        identityState.facebookTimeoutAlertHandle = {};
        if (answer.cancelled) return;
        // Button indexes count from 1, so 1 is "Yes". The retry passes the kept callbacks, since
        // the slots in processFlags may already have been used up.
        if (answer.index == 1) {
          loginToFacebook(identityState.lastFBlistener, identityState.lastLoginFBFailedListener);
          return;
        }
        // The button that started the login takes touches again (its failure callback says
        // how).
        if (identityState.lastLoginFBFailedListener) identityState.lastLoginFBFailedListener();
        if (screenGroups.G_tutorial.get()) goToScreen("titleScreen", 10);
      });
}

void checkLoginSinceResume(double resumedAt) {
  if (!identityState.timeOfFacebookLogin) return;
  // The limit must be exceeded, not just reached. After a resume at 5000, the first look sees 0
  // ms, a look at exactly 6000 sees 1000 and waits on, and the next one asks. An answer in between
  // clears the start time and ends the chain.
  if (rt::app().loop().now() - resumedAt > kResumeCheckMs) {
    askAgainAfterTimeout();
    return;
  }
  go2(Step{kResumeCheckMs, "Facebook resume check", [resumedAt] { checkLoginSinceResume(resumedAt); }});
}

}  // namespace

bool facebookAvailable() { return processFlags.simulator || sdk().available(); }

void initFacebook() {
  if (processFlags.simulator || !sdk().available()) {
    zprint('f', "no Facebook SDK on this device");
    return;
  }
  sdk().init(facebookListener);
}

void loginToFacebook(std::function<void()> onSuccess, std::function<void()> onFailure) {
  identityState.timeOfFacebookLogin = rt::app().loop().now();
  if (!onSuccess) onSuccess = identityState.lastFBlistener;
  if (!onFailure) onFailure = identityState.lastLoginFBFailedListener;
  // These copies stay after callOnce has emptied the slots, so a retry or a later login without
  // callbacks can use them.
  identityState.lastFBlistener = onSuccess;
  identityState.lastLoginFBFailedListener = onFailure;
  // The server counts the logins that started; one refused here, or dropped by an SDK still
  // starting, never reached Facebook.
  if (G.auth_type == "" && (processFlags.simulator || (sdk().available() && sdk().isActive()))) {
    G.fbLoginAttempts = G.fbLoginAttempts.number() + 1;
    saveGame();
    sendCommandAfter(1, "updateMainGameVariables");
  }
  module().fbLOGIN = onSuccess;
  // An empty function stands in for a missing failure callback, because onSessionEvent shows the
  // "Facebook Failed" screen only when this slot is filled.
  module().fbLOGINFAILED = onFailure ? onFailure : [] {};
  module().facebookCommand = kLogin;
  if (processFlags.simulator) {
    afterGetFacebookUserInfo(simulatorAnswer());
    return;
  }
  if (!sdk().available()) {
    // Nothing will answer this login, so it must not stay marked as waiting. The failure callback
    // runs at once, without waiting for the player to close the alert.
    identityState.timeOfFacebookLogin.reset();
    notAvailableHere("login");
    callOnce(module().fbLOGINFAILED);
    return;
  }
  permissionStep();
}

void getFacebookUserInfo(std::function<void(const json&)> callback) {
  module().fbGET_USER_INFO = std::move(callback);
  module().facebookCommand = kGetUserInfo;
  permissionStep();
}

void afterGetFacebookUserInfo(const json& data) {
  if (!data.is_object()) {
    zprint('f', "Facebook user info is not an object");
    return;
  }
  if (const auto name = data.find("name"); name != data.end() && name->is_string()) {
    const PlayerNames names = namesFromFacebook(name->get<std::string>());
    G.firstName = names.firstName;
    G.lastName = names.lastName;
    G.nickName = names.nickName;
  }
  // Comes after the names, because the photo request passes on the new nickname. An id that is
  // missing or of another type is stored as "0", which getFBphoto would refuse.
  if (const auto id = textOrNumber(data, "id")) {
    G.facebook_ID = *id;
    getFBphoto(*id, G.nickName.text());
  } else {
    G.facebook_ID = "0";
  }
  const auto email = data.find("email");
  // Without an e-mail the registration stops here, but the names and id taken so far are saved.
  // registration, auth_type and the reward stay unchanged.
  if (email == data.end() || !email->is_string() || email->get<std::string>().empty()) {
    saveGame();
    cantGetEmailFromFB();
    return;
  }
  closeTimeoutAlert();
  G.email = email->get<std::string>();
  if (G.registration.number() == 0) {
    G.registration = 1;
    G.getRewardForRegistration = 1;  // paid at the next match
  }
  G.auth_type = "FB";
  saveGame();
  sendCommandAfter(1, "sendRegistrationInfo");
  showAlert("Facebook Connect Successful!", "Let's get Playing!", {"Okay"},
            [](const rt::AlertAnswer&) { goToScreen("titleScreen", 1, {"L_gotoTitleScreen"}); });
  // Runs right after the alert is put up; only the change to the title screen waits for the
  // player's answer.
  callOnce(module().fbLOGIN);
}

void cantGetEmailFromFB() {
  identityState.timeOfFacebookLogin.reset();
  closeTimeoutAlert();
  showAlert("Facebook Connect",
            "Because you have declined to provide your email address, you must login to Facebook again with email "
            "permission.",
            {"Okay"}, [](const rt::AlertAnswer&) {
              // Uses the kept copy, not the slot in processFlags, and only once the player has
              // answered the alert.
              if (identityState.lastLoginFBFailedListener) identityState.lastLoginFBFailedListener();
              goToScreen("titleScreen", 10);
              logoutFromFacebook();
            });
}

void shareOnFacebook(std::function<void(bool)> callback, const std::string& text) {
  if (processFlags.simulator) {
    zprint('f', "simulator: the share counts as posted");
    if (callback) go2(Step{1, "simulator share", [callback] { callback(true); }});
    return;
  }
  if (!sdk().available()) {
    notAvailableHere("share", [callback] {
      if (callback) callback(false);
    });
    return;
  }
  // Callback, text and command must all be stored before permissionStep, which may open a login
  // first and leave the share to be resumed from them.
  module().fbSHARE_LINK_DIALOG = std::move(callback);
  module().facebookShareText = text;
  module().facebookCommand = kShareLinkDialog;
  permissionStep();
}

void logoutFromFacebook() {
  // Replaces whatever command was pending, so a user-info answer that arrives later is ignored.
  module().facebookCommand = kLogout;
  permissionStep();
}

void checkForUnansweredFacebookLogin() {
  if (!identityState.timeOfFacebookLogin) return;
  // The wait is measured from the resume, not from the login's start, so time spent away in
  // Facebook's login does not count against the answer.
  checkLoginSinceResume(rt::app().loop().now());
}

}  // namespace tessaly
