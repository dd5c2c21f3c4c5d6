#include "identity/facebook.h"

#include "base/diagnostics.h"

namespace tessaly {

// Not built yet: the Facebook connection comes with player identity.
void initFacebook() { zprint('f', "Facebook module (not built yet)"); }
void checkForUnansweredFacebookLogin() { zprint('E', "unanswered Facebook login check (not built yet)"); }

}  // namespace tessaly
