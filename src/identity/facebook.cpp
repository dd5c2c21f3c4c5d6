#include "identity/facebook.h"

#include "base/alerts.h"
#include "base/diagnostics.h"

namespace tessaly {

// Not built yet: the Facebook connection comes with player identity.
void initFacebook() { zprint('f', "Facebook module (not built yet)"); }
void checkForUnansweredFacebookLogin() { zprint('E', "unanswered Facebook login check (not built yet)"); }

// This device has no Facebook service: the login fails as it does on a phone without the app
// or the SDK, and the player is told why nothing happened.
void loginToFacebook(std::function<void()> /*onSuccess*/, std::function<void()> onFailure) {
  zprint('f', "loginToFacebook: no Facebook service on this device");
  showAlert("Facebook", "Facebook login is not available on this device.", {"OK"},
            [onFailure = std::move(onFailure)](const rt::AlertAnswer&) {
              if (onFailure) onFailure();
            });
}

}  // namespace tessaly
