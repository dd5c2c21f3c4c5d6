#pragma once

namespace tessaly {

// Brings the Facebook module up; the service itself starts once per run.
void initFacebook();
// After a resume: looks once a second whether a Facebook login is still unanswered.
void checkForUnansweredFacebookLogin();

}  // namespace tessaly
