#pragma once
// With the learning aids on, each passage's misses go to the player's review record
// (state/verse_reviews.h): a wrong answer counts against its blank's verse, and blanks left
// open when the time ran out count as missed. Without the aids nothing is kept.
#include "match/blank_choice.h"

namespace tessaly {

void noteMissedBlank(const LegalWord& blank);
// Once per passage, as it ends (filled, out of time, or out of lives, which counts as ending
// even when bought lives go on with it): every shown verse with the blanks it missed.
void recordPassageForReview(bool openBlanksMissed);
// The verses due for review today.
int versesDueForReview();

}  // namespace tessaly
