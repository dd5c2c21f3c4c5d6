/*
 * Writes a log line for page reports, vibration, the terms screen and the login, with a trace
 * entry for the first and third. removeAd instead takes down both objects that V holds for the ad.
 */
#include "match/pending_calls.h"

#include "base/diagnostics.h"
#include "base/variables.h"
#include "runtime/core/trace.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace tessaly::pending {

void reportPage(int page) {
  zprint('D', "reportPage ", page, " (not built yet)");
  rt::trace("page", std::to_string(page));
}

void removeAd() {
  V.ad_D.remove();
  V.G_ad.remove();
}

void vibrate() { zprint('T', "vibrate (no vibration on this device)"); }
void disclaimerScreen() {
  zprint('T', "disclaimerScreen (not built yet)");
  rt::trace("screen", "disclaimerScreen");
}
void loginToFacebook(const std::string& followUp) {
  zprint('T', "loginToFacebook then ", followUp, " (not built yet)");
}

}  // namespace tessaly::pending
