/*
 * Opens the match, either as normal play or as a review round. The two entry functions set the
 * mode in matchState and then share openMatch, which resets what the last round left, swaps the
 * screen groups and shows the verses. For a normal match it goes on to the session report, a
 * waiting reward or the offer of lives, and a prompt to rate or share; a review round stops before
 * these.
 */
#include "screens/match_screen.h"

#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_transitions.h"
#include "economy/counters.h"
#include "economy/top_bar.h"
#include "match/answer_judging.h"
#include "match/answer_words.h"
#include "match/automation.h"
#include "match/countdown.h"
#include "match/match_state.h"
#include "match/pending_calls.h"
#include "match/power_ups.h"
#include "match/rating_and_share_prompts.h"
#include "match/review_round.h"
#include "match/show_verses.h"
#include "match/verse_display.h"
#include "online/access_db.h"
#include "online/report_page.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/ad_screen.h"
#include "screens/more_lives_and_gold.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

// The reward waits in the record until it is paid, so a game closed before the next match
// still gets it, and gets it once.
void payRegistrationReward() {
  if (!(G.getRewardForRegistration == 1.0)) return;  // an earlier match has paid it
  // The mark is cleared and saved before anything is added, so a second call stops at the check
  // above and cannot pay twice.
  G.getRewardForRegistration.clear();
  saveGame();
  addToLives(screensState.livesForRegistration, "registration");
  addToGold(screensState.goldForRegistration);
}

}  // namespace

namespace {

void openMatch() {
  // The dimming lists and the timer flags live in shared state and outlast a match, so they are
  // reset before the new verses are shown.
  matchState.howManyToAnswersToDim = 0;
  matchState.positionsListToDim.clear();
  matchState.timeRanUp = false;
  matchState.pauseCountdownTimer = false;
  removeAd();
  groupsOutReplacedBy("matchScreen");

  auto match = rt::app().display().newGroup();
  match->name = "G_match";
  // The group starts one full height down, out of sight, and is filled there before groupsIn is
  // called for it and the icons.
  match->y = static_cast<float>(layoutUnits.H);
  screenGroups.G_match = match;
  displayIcons();
  showVerses();
  groupsIn(2, {{0, "G_match", screenGroups.G_match}, {0, "G_icons", screenGroups.G_icons}});

  if (auto* background = screenGroups.G_movingBackground.get()) background->alpha = 1;
  showCloseButton(matchState.reviewRound ? "reviewRound" : "matchScreen", *match);
  if (matchState.reviewRound) return;  // a review gives, takes and reports nothing
  // The flag is set along with the first report, so later normal matches do not report the session
  // again while it stays set.
  if (!processFlags.alreadyRecordedSession) {
    processFlags.alreadyRecordedSession = true;
    sendCommandAfter(1, "reportSession");
  }
  // The reward waits one and a half transition times. While it is due, the offer for a player
  // without lives is held back, because the reward itself adds to the lives.
  if (G.getRewardForRegistration == 1.0) {
    go2(Step{1.5 * baseState.transitionTime, "registrationReward", payRegistrationReward});
  } else if (G.lives.number() < 1) {
    getMoreLivesAndGold("Lives", "matchScreen");
  }
  // Asks for one thing at most: the share prompt gets its turn when the rating prompt returns
  // false.
  if (!askForRating()) askForShare();
  reportPage(10);
}

}  // namespace

void matchScreen() {
  zprint('T', "matchScreen");
  rt::trace("screen", "matchScreen");
  // Ends any earlier review round, whose flag and verses would otherwise carry over into normal
  // play.
  matchState.reviewRound = false;
  matchState.reviewVerses.clear();
  openMatch();
}

void reviewRound(const std::vector<std::string>& verses) {
  zprint('T', "reviewRound");
  rt::trace("screen", "reviewRound " + (verses.empty() ? std::string() : verses.front()));
  // Has to run before openMatch, which reads the review state both for the close button and for
  // its early return.
  setReviewVerses(verses);
  openMatch();
}

}  // namespace tessaly
