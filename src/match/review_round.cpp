#include "match/review_round.h"

#include <string>

#include "base/screen_registry.h"
#include "base/variables.h"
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
  V.reviewVerses.clear();
  for (std::string& verse : verses) {
    if (parseVerseText(verse)) V.reviewVerses.push_back(std::move(verse));
  }
  V.reviewRound = !V.reviewVerses.empty();
}

bool inReviewRound() { return V.reviewRound; }

std::optional<ReadingPosition> reviewedVerse() {
  if (!V.reviewRound || V.reviewVerses.empty()) return std::nullopt;
  const auto verse = parseVerseText(V.reviewVerses.front());
  if (!verse || versesInChapterOf(verse->book, verse->chapter) < verse->verse) return std::nullopt;
  return ReadingPosition{verse->book, verse->chapter, verse->verse};
}

void endReviewPassage(bool openBlanksMissed) {
  recordPassageForReview(openBlanksMissed);
  if (!V.reviewVerses.empty()) V.reviewVerses.erase(V.reviewVerses.begin());
  if (V.reviewVerses.empty()) {
    V.reviewRound = false;
    goToScreen("progressAndRankingScreen", 1500);
  } else {
    goToScreen("reviewRound", 1500, ScreenArgs(V.reviewVerses));
  }
}

}  // namespace tessaly
