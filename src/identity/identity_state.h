#pragma once
// Sign-in: Game Center, Facebook, e-mail registration.
// Part of V (flow/variables.h); resetIdentityState sets it back to these defaults at every start.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "runtime/native/native.h"

namespace tessaly {

struct IdentityState {
  bool gameCenterSignedIn = false;

  // E-mail registration: the form's fields.
  std::vector<std::string> inquiryEmailList{"First Name", "Last Name", "Nickname", "Email Address", "Confirm Email"};
  // Words a nickname may not be; compared with the whole nickname, capitals counting.
  std::vector<std::string> badWords{"ass",  "fag",  "fuk",  "cum",  "jiz",  "tit",  "wtf",  "anal", "anus",
                                    "arse", "butt", "clit", "cock", "coon", "crap", "cunt", "damn", "dick",
                                    "dyke", "fuck", "gook", "hell", "shag", "jism", "kike", "piss", "poop",
                                    "porn", "Shit", "shit", "slut", "spic", "turd", "twat", "wank", "Fuck"};

  // Facebook: the login waiting for an answer (run-time clock of its start), the open
  // "Facebook Timeout" question, and the callbacks the last login was given.
  std::optional<double> timeOfFacebookLogin;
  rt::AlertId facebookTimeoutAlertHandle;
  std::function<void()> lastFBlistener, lastLoginFBFailedListener;
};

extern IdentityState identityState;

void resetIdentityState();

}  // namespace tessaly
