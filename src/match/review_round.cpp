/*
 * Runs a review round as a list of "book:chapter:verse" texts whose front entry is the verse in
 * play. startReviewRound collects the due verses and opens the screen with them, setReviewVerses
 * stores them in matchState, and endReviewPassage drops the front one and opens the screen again
 * with the rest, or ends the round when none is left.
 */
#include "match/review_round.h"

#include <string>

#include "base/screen_registry.h"
#include "match/match_state.h"
#include "match/review_record.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/verse_reviews.h"

namespace tessaly {

bool startReviewRound() {
  std::vector<std::string> verses;
  for (const VerseRef& verse : loadVerseReviews().dueOn(dayNumber(rt::app().loop().wallClock()))) {
    verses.push_back(verseText(verse.book, verse.chapter, verse.verse));
  }
  if (verses.empty()) return false;
  goToScreen("reviewRound", 1, ScreenArgs(std::move(verses)));
  return true;
}

void setReviewVerses(std::vector<std::string> verses) {
  matchState.reviewVerses.clear();
  for (std::string& verse : verses) {
    // Texts that do not parse are dropped here; if none is left, the round does not count as
    // started.
    if (parseVerseText(verse)) matchState.reviewVerses.push_back(std::move(verse));
  }
  matchState.reviewRound = !matchState.reviewVerses.empty();
}

bool inReviewRound() { return matchState.reviewRound; }

std::optional<ReadingPosition> reviewedVerse() {
  if (!matchState.reviewRound || matchState.reviewVerses.empty()) return std::nullopt;
  const auto verse = parseVerseText(matchState.reviewVerses.front());
  // versesInChapterOf gives 0 for an unknown book or chapter, so this one test turns away those as
  // well as a verse past the chapter's end.
  if (!verse || versesInChapterOf(verse->book, verse->chapter) < verse->verse) return std::nullopt;
  return ReadingPosition{verse->book, verse->chapter, verse->verse};
}

void endReviewPassage(bool openBlanksMissed) {
  recordPassageForReview(openBlanksMissed);
  if (!matchState.reviewVerses.empty()) matchState.reviewVerses.erase(matchState.reviewVerses.begin());
  if (matchState.reviewVerses.empty()) {
    matchState.reviewRound = false;
    goToScreen("progressAndRankingScreen", 1500);
  } else {
    goToScreen("reviewRound", 1500, ScreenArgs(matchState.reviewVerses));
  }
}

}  // namespace tessaly
