/*
 * Asks the player now and then, by the count of screens played, to rate or share the game. Both
 * prompts pause the countdown before their alert opens; a rating answer or a declined share
 * resumes it, while a chosen share leaves it paused here.
 */
#include "match/rating_and_share_prompts.h"

#include <string>
#include <vector>

#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/process_flags.h"
#include "base/settings.h"
#include "identity/facebook.h"
#include "match/match_state.h"
#include "match/sharing.h"
#include "online/access_db.h"
#include "runtime/runtime.h"
#include "runtime/services/rate_dialog.h"
#include "state/gamer_record.h"
#include "state/records_state.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

constexpr const char* kDeviceShare = "Yes via Device Share";
constexpr const char* kFacebookShare = "Yes via Facebook";

bool ratingDue() {
  if (recordsState.testAllVerses || matchState.askForRatingNotMoreThanOncePerSession || G.rating == "Not again")
    return false;
  const auto screens = static_cast<long long>(G.screensPlayed.number());
  // True at 21, 42, 63 and so on; the first test keeps 0 out.
  return screens > 20 && screens % 21 == 0;
}

void openRateDialog() {
  rt::RateTarget target;
  target.appStoreID = settings().text("appStoreID");
  target.androidPackage = settings().text("androidPackagePrefix") + matchState.appName;
  target.storePage = settings().text("gameStoreLink");
  if (!rt::app().rateDialog().open(target)) zprint('T', "the rate dialog could not be opened");
}

void ratingAnswered(const rt::AlertAnswer& answer) {
  // Resumes the countdown first, whatever the answer, so closing the alert without a choice cannot
  // leave it stopped.
  matchState.pauseCountdownTimer = false;
  const std::string before = G.rating.text();
  if (answer.index == 1 && !processFlags.simulator) {
    G.rating = "Yes";
    openRateDialog();
  } else if (answer.index == 2) {
    G.rating = "Not again";
  }
  // Saves and sends only a changed rating; a second "Yes" opens the dialog but writes nothing.
  if (G.rating.text() != before) {
    saveGame();
    sendCommandAfter(1, "updateMainGameVariables");
  }
}

bool facebookPlayer() { return G.registration.number() > 0 && G.facebook_ID.text().size() > 2; }

// Sharing through Facebook is offered only where a Facebook share can start.
bool facebookShareOffered() { return facebookPlayer() && facebookAvailable(); }

}  // namespace

bool askForRating() {
  if (!ratingDue()) return false;
  // Set even in automation mode, where no alert appears but the result is still true.
  matchState.askForRatingNotMoreThanOncePerSession = true;
  if (!processFlags.automationMode) {
    matchState.pauseCountdownTimer = true;
    showAlert("Game Rating", "Does this game deserve a 5-Star Rating?", {"Yes", "No"}, ratingAnswered);
  }
  return true;
}

void askForShare() {
  // Due at 5, 25, 45 and so on.
  if (static_cast<long long>(G.screensPlayed.number()) % 20 != 5) return;
  matchState.pauseCountdownTimer = true;
  std::vector<std::string> buttons{kDeviceShare};
  if (facebookShareOffered()) buttons.emplace_back(kFacebookShare);
  buttons.emplace_back("No");
  showAlert("Share with Friends", "Will you please share this game with your friends?", buttons,
            [buttons](const rt::AlertAnswer& answer) {
              // Answers count from 1. Comparing labels rather than numbers matters because "No" is
              // second or third depending on the Facebook button; a number out of range becomes
              // empty text and is treated as "No".
              const std::string chosen = answer.index >= 1 && answer.index <= static_cast<int>(buttons.size())
                                             ? buttons[answer.index - 1]
                                             : "";
              if (chosen == kDeviceShare) {
                doDeviceShare();
              } else if (chosen == kFacebookShare) {
                fbShare();
              } else {
                matchState.pauseCountdownTimer = false;
              }
            });
}

}  // namespace tessaly
