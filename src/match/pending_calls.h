#pragma once
// Calls the match makes into parts of the game that are still being built: page reports, the
// start-up ad, vibration, the terms screen and the Facebook login. Each stand-in logs what was asked and does the least
// that keeps play going; when the part arrives, its stand-in here forwards to it.
#include <string>

namespace tessaly::pending {

void reportPage(int page);
// Takes the start-up ad down if it is up.
void removeAd();
void vibrate();
void disclaimerScreen();
void loginToFacebook(const std::string& followUp);

}  // namespace tessaly::pending
