/*
 * Counts the misses of the passage on screen verse by verse and, when the passage ends, turns them
 * into entries of the saved review record. noteMissedBlank adds to the counts during play;
 * recordPassageForReview adds the blanks still open if asked, then loads, updates and saves the
 * record once. Both do nothing without the learning aids or a passage.
 */
#include "match/review_record.h"

#include "match/learning_aids.h"
#include "match/match_state.h"
#include "match/passage_on_screen.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/verse_reviews.h"

namespace tessaly {

namespace {

long long today() { return dayNumber(rt::app().loop().wallClock()); }

std::vector<int>& missesOf(PassageOnScreen& passage) {
  // Makes one count per shown verse on first use; later calls keep the counts already there.
  passage.missesPerVerse.resize(passage.verses.size(), 0);
  return passage.missesPerVerse;
}

}  // namespace

void noteMissedBlank(const LegalWord& blank) {
  PassageOnScreen* passage = matchState.passage.get();
  if (!learningAidsOn() || !passage) return;
  std::vector<int>& misses = missesOf(*passage);
  if (blank.verse >= 0 && blank.verse < static_cast<int>(misses.size()))
    ++misses[static_cast<std::size_t>(blank.verse)];
}

void recordPassageForReview(bool openBlanksMissed) {
  PassageOnScreen* passage = matchState.passage.get();
  if (!learningAidsOn() || !passage || passage->recordedForReview) return;
  // Marks the passage as done, so a second ending of the same passage adds no second play.
  passage->recordedForReview = true;
  // A copy: open blanks are added for the record only, not to the passage's own counts.
  std::vector<int> misses = missesOf(*passage);
  if (openBlanksMissed) {
    for (int position : matchState.wordBlankPositionsInLegalWords) {
      const PassageWord* word = passage->wordOfLegal(position);
      const rt::Text* text = word ? word->object.get() : nullptr;
      const LegalWord& legal = passage->legalWords[static_cast<std::size_t>(position)];
      // A blanked word stays invisible until it is filled, so a hidden text is an open blank.
      if (text && !text->visible && legal.verse >= 0 && legal.verse < static_cast<int>(misses.size())) {
        ++misses[static_cast<std::size_t>(legal.verse)];
      }
    }
  }
  VerseReviews reviews = loadVerseReviews();
  const long long day = today();
  for (std::size_t v = 0; v < misses.size(); ++v) {
    reviews.recordPlay({passage->book, passage->chapter, passage->firstVerse + static_cast<int>(v)}, misses[v], day);
  }
  saveVerseReviews(reviews);
}

int versesDueForReview() { return static_cast<int>(loadVerseReviews().dueOn(today()).size()); }

}  // namespace tessaly
