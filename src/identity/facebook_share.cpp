#include "identity/facebook_share.h"

#include "base/alerts.h"
#include "base/diagnostics.h"

namespace tessaly {

// This device has no Facebook service: the player is told so, as a phone without the app
// would say, and the share ends without a post.
void shareOnFacebook(std::function<void(bool shared)> callback, const std::string& text) {
  zprint('f', "shareOnFacebook: not available on this device; text:", text);
  showAlert("Facebook", "Facebook is not available on this device.", {"OK"},
            [callback = std::move(callback)](const rt::AlertAnswer&) {
              if (callback) callback(false);
            });
}

}  // namespace tessaly
