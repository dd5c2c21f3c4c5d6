/*
 * Registers a player from an Apple answer, real or made from settings in the simulator. Both
 * routes end in takeAnswer, which fills the shared gamer record G, saves it, queues the
 * registration command and shows the result. Offering the button and making the request are
 * separate calls, and appleSignIn does not check availability itself.
 */
#include "identity/apple_sign_in.h"

#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/process_flags.h"
#include "base/screen_registry.h"
#include "base/settings.h"
#include "identity/player_names.h"
#include "online/access_db.h"
#include "online/online_state.h"
#include "runtime/runtime.h"
#include "runtime/services/apple_sign_in.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

void takeAnswer(const rt::AppleSignInAnswer& answer) {
  if (answer.isError) {
    zprint('f', "Sign in with Apple cancelled or failed");
    return;
  }
  // The given name is the one part registration can't do without. This return comes before the
  // first write to G, so an answer without it leaves the record as it was.
  if (!answer.givenName || answer.givenName->empty()) {
    showAlert("Connect", "You must Share your Email to receive the many benefits.", {"OK"});
    return;
  }
  G.firstName = *answer.givenName;
  if (answer.familyName) G.lastName = *answer.familyName;
  if (answer.email) G.email = *answer.email;
  // Built after the names are stored: "Ann" and "Lee" give "Ann L". If Apple sends no family name,
  // the initial comes from the last name already in the record.
  G.nickName = G.firstName.text() + " " + firstCharacter(G.lastName.text());
  G.auth_type = "email";
  // The reward flag is set only on the change from 0 to 1, so signing in again can't earn it
  // twice.
  if (G.registration.number() == 0) {
    G.registration = 1;
    G.getRewardForRegistration = 1;  // paid at the next match
  }
  saveGame();
  sendCommandAfter(1, "sendRegistrationInfo");
  showAlert("Apple Sign-in Connect Successful!", "Let's get Playing!", {"Okay"},
            [](const rt::AlertAnswer&) { goToScreen("titleScreen", 1, {"V.G_registrationStep1Window"}); });
}

rt::AppleSignInAnswer simulatorAnswer() {
  rt::AppleSignInAnswer answer;
  answer.givenName = settings().text("simulatorAppleGivenName");
  answer.familyName = settings().text("simulatorAppleFamilyName");
  answer.email = settings().text("simulatorAppleEmail");
  return answer;
}

}  // namespace

bool signInWithAppleAvailable() {
  return processFlags.simulator || (onlineState.isIOS == 1 && rt::app().appleSignIn().available());
}

bool offerSignInWithApple() {
  if (G.registration.number() != 0) return false;
  if (processFlags.simulator) {
    if (processFlags.appleButtonOfferedInSimulator) return false;
    processFlags.appleButtonOfferedInSimulator = true;
    return true;
  }
  return signInWithAppleAvailable();
}

void appleSignIn() {
  if (processFlags.simulator) {
    go2(Step{1, "simulator Apple answer", [] { takeAnswer(simulatorAnswer()); }});
    return;
  }
  rt::app().appleSignIn().request("nameAndEmail", takeAnswer);
}

}  // namespace tessaly
