/*
 * Starts a round on the match screen: it resets the round's flags, builds the passage and the
 * answers, sets the countdown and then plays the entrance. The order matters, since later steps
 * use what earlier ones leave in matchState. Without a match group it logs and changes nothing.
 */
#include "match/show_verses.h"

#include "audio/audio_state.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_transitions.h"
#include "economy/counters.h"
#include "economy/economy_state.h"
#include "economy/top_bar.h"
#include "match/answer_judging.h"
#include "match/answer_words.h"
#include "match/automation.h"
#include "match/countdown.h"
#include "match/match_state.h"
#include "match/power_ups.h"
#include "match/read_passage_aloud.h"
#include "match/review_round.h"
#include "match/verse_display.h"
#include "online/access_db.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

void showVerses() {
  rt::Group* match = screenGroups.G_match.get();
  if (!match) {
    zprint('T', "showVerses: the match screen has gone");
    return;
  }
  matchState.matchScreenEnding = false;
  matchState.hourglassRecommendation = false;
  resetAutomationMode();

  // Must come first: it makes the groups and chooses the blanks that drawBlanks draws, and
  // selectNextBlank then highlights one of the rectangles drawn.
  layOutPassage();
  drawFixedLayers();
  drawBlanks();
  layOutAnswerWords();
  addScrollListener();
  selectNextBlank();
  startAutomation();

  match->toFront();
  // Raised after the match group, so the icon bar ends up above the passage.
  if (auto* bar = screenGroups.G_icons.get()) bar->toFront();

  if (!inReviewRound()) showPowerupIcons();
  matchState.boltClicked = false;
  playNextGameMusic();

  economyState.onPurchased = moreTimeAfterPurchase;
  // The word count is set by layOutPassage, so the countdown cannot be worked out earlier. The
  // same value becomes the maximum, as the bar starts at full width.
  matchState.countdownTimer = countdownStart(matchState.totalNumberOfWordsDisplayed);
  matchState.maxCountDownTimer = matchState.countdownTimer;
  if (auto* bar = static_cast<rt::Rect*>(matchState.timerRect_D.get())) bar->width = static_cast<float>(layoutUnits.W);
  // The calmer countdown takes two seconds for each of its seconds; nothing else changes.
  showCountdown(G.calmCountdown == 1.0 ? 2000 : 1000);
  saveGame();

  // The fly-in takes the present places as its goals, so everything must already be drawn and the
  // current blank marked.
  flyInPassage();
  flyInAnswerWords();
  slideInPowerupIcons();
  flashScreen(100);
  playSound(audioState.s_woosh2, 0.25);
  if (auto* close = uiState.close_D.get()) close->toFront();
  readPassageAloud();
}

}  // namespace tessaly
