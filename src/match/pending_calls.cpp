#include "match/pending_calls.h"

#include "base/diagnostics.h"
#include "base/variables.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"

namespace tessaly::pending {

bool askForRating() {
  zprint('T', "askForRating (not built yet)");
  return false;
}

void askForShare() { zprint('T', "askForShare (not built yet)"); }

void gotoURL(const std::string& address) {
  zprint('T', "gotoURL ", address);
  if (!address.empty()) rt::app().native().openURL(address);
}

void vibrate() { zprint('T', "vibrate (no vibration on this device)"); }

}  // namespace tessaly::pending
