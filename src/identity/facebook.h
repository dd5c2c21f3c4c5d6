#pragma once
#include <functional>

namespace tessaly {

// Brings the Facebook module up; the service itself starts once per run.
void initFacebook();
// After a resume: looks once a second whether a Facebook login is still unanswered.
void checkForUnansweredFacebookLogin();
// Starts a Facebook login; exactly one of the two callbacks runs when it ends. A device
// without the Facebook service (this desktop) tells the player so and fails.
void loginToFacebook(std::function<void()> onSuccess, std::function<void()> onFailure);

}  // namespace tessaly
