#pragma once
// The Facebook connection: registration through a Facebook login, the link-share dialog and
// the resume check of an unanswered login. One command is pending at a time; each kind of
// callback is held once and cleared when called. The SDK is rt::Facebook; in the development
// simulator a login is answered at once with a fixed test identity (settings).
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace tessaly {

// Whether a Facebook login can be offered here: the SDK is on this device, or the simulator.
bool facebookAvailable();

// Brings the SDK up with the game's event listener; once per process.
void initFacebook();

// Starts a login. A missing callback is the one of the previous login. Where Facebook is not
// available the player is told so and `onFailure` runs. Only a login that reaches Facebook
// (or the simulator) counts in G.fbLoginAttempts.
void loginToFacebook(std::function<void()> onSuccess = nullptr, std::function<void()> onFailure = nullptr);

// Asks for the user's name and e-mail; the callback gets the decoded answer.
void getFacebookUserInfo(std::function<void(const nlohmann::json&)> callback);
// Takes a user-info answer (name, email, id) into the gamer record and completes the registration.
void afterGetFacebookUserInfo(const nlohmann::json& data);
// The answer had no e-mail: the player is asked to log in again with the e-mail permission.
void cantGetEmailFromFB();

// Opens the link-share dialog with `text` before the invitation line; `callback` hears once
// whether the link was posted.
void shareOnFacebook(std::function<void(bool posted)> callback, const std::string& text);

// Records a logout as the pending command; the Facebook session itself stays.
void logoutFromFacebook();

// After a resume: while a login is unanswered, looks once a second, and after more than
// 1000 ms asks the player whether to try again ("Facebook Timeout").
void checkForUnansweredFacebookLogin();

}  // namespace tessaly
