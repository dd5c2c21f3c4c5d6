/*
 * Takes the game from a finished passage to whatever comes next. The passage's verses are recorded
 * and the count of passages raised and saved before the way on is chosen from that count and the
 * lives left. In both cases showNextVerses moves the reading position, either at once without
 * drawing or after the delay together with the new passage. The screens after a match then lead
 * back through continueFromProgressRankingScreen and go2AfterProgressRankingScreen.
 */
#include "match/completion.h"

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "base/alerts.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/process_flags.h"
#include "base/screen_registry.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "match/reading_position.h"
#include "match/review_record.h"
#include "match/show_verses.h"
#include "online/access_db.h"
#include "online/verse_reports.h"
#include "state/bible_tables.h"
#include "state/book_counters.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

constexpr std::size_t kVersesInBible = 31102;

// True when the verse is new to the progress list.
bool recordVerse(const std::string& entry, int book) {
  // A verse already in the list leaves here, so replaying a passage raises no counter and sends no
  // report.
  if (!P.add(entry)) return false;
  C.add(book);
  ++recordsState.countedVerses;
  return true;
}

}  // namespace

void completedVerseNowSaveProgressAndGotoNextVerseOrProgressScreen(double delayMs) {
  // Read before showNextVerses moves the position on, as the loop below needs where this passage
  // began.
  const ReadingPosition at = readingPosition();
  zprint('v', "Completed ", matchState.currentVersesTitleText);
  recordPassageForReview(false);
  // The passage's new verses join the waiting reports in one durable write, not one a verse;
  // the progress list is saved right after.
  std::vector<std::string> recorded;
  // Both ends are included: from verse 4 to an ending verse of 6, three verses are recorded.
  for (int verse = at.verse; verse <= matchState.endingVerse; ++verse) {
    std::string entry = verseText(at.book, at.chapter, verse);
    if (recordVerse(entry, at.book)) recorded.push_back(std::move(entry));
  }
  reportVerses(recorded);
  G.screensPlayed = G.screensPlayed.number() + 1;
  saveProgress();
  // Uses the count already raised: the 6th passage opens the progress screen, the 7th goes
  // straight on unless no life is left.
  const bool progressScreenDue = static_cast<long long>(G.screensPlayed.number()) % 3 == 0 || G.lives.number() < 1;
  if (progressScreenDue) {
    // The position is moved and saved now, without drawing, so the match screen finds the next
    // passage when the player returns.
    showNextVerses(true);
    goToScreen("progressAndRankingScreen", delayMs);
  } else {
    go2(Step{delayMs, "showNextVerses", [] { showNextVerses(); }});
  }
}

void showNextVerses(bool dontDisplay) {
  matchState.hourglassRecommendation = false;
  const ReadingPosition at = readingPosition();
  // Without a last good verse the passage counts as the single verse it starts at.
  const int last = matchState.lastGoodVerseToEnd.value_or(at.verse);
  setReadingPosition(positionAfterPassage(at, last, bibleTables.versesInBookChapters));
  matchState.dontScrollWhenInitiallyShowingNewVerse = false;
  saveGame();
  if (!dontDisplay) showVerses();
}

void go2AfterProgressRankingScreen() { goToScreen("matchScreen"); }

void continueFromProgressRankingScreen() {
  if (P.size() >= kVersesInBible) {
    openScreen("showWholeBibleFinished");
    return;
  }
  // The remainder is 2 after 5 or 8 passages, for instance; a registered player or one without
  // lives is not asked.
  const bool offerConnect = G.registration.number() == 0 && static_cast<long long>(G.screensPlayed.number()) % 3 == 2 &&
                            G.lives.number() >= 1;
  // Skipped in automation, where autoplay would take the first button and land on the connect
  // screen.
  if (offerConnect && !processFlags.automationMode) {
    showAlert("Connect and Get Super Package",
              "Connect to Get Free Lives, Gold, Unlimited Navigation, Ranking and more?", {"Yes", "No"},
              [](const rt::AlertAnswer& answer) {
                // Answers are numbered from 1, so 1 is Yes; any other answer goes on to the
                // progress screen.
                if (answer.index == 1) {
                  goToScreen("connectScreen");
                } else {
                  openScreen("fullProgressScreen");
                }
              });
    return;
  }
  goToScreen("fullProgressScreen");
}

}  // namespace tessaly
