#pragma once
// Calls the match makes into parts of the game that are still being built: page reports, the
// rating and share prompts, the start-up ad, the browser, vibration and the terms screen. Each
// stand-in logs what was asked and does the least that keeps play going; when the part
// arrives, its stand-in here forwards to it, as the Facebook login by its follow-up does.
#include <string>

namespace tessaly::pending {

void reportPage(int page);
// True when the rating prompt was shown.
bool askForRating();
void askForShare();
// Takes the start-up ad down if it is up.
void removeAd();
void gotoURL(const std::string& address);
void vibrate();
void disclaimerScreen();
// The Facebook login with a named follow-up (identity/facebook.h has the login itself).
void loginToFacebook(const std::string& followUp);

}  // namespace tessaly::pending
