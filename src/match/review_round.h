#pragma once
// A review round: the verses due for review, one a passage on the match screen, with the same
// layout and judging, but nothing of the game's own moves: no reading position, lives, gold,
// score, level, accuracy or server report. Each verse's result moves its schedule; after the
// last the progress screen comes back.
#include <optional>
#include <string>
#include <vector>

#include "match/reading_position.h"

namespace tessaly {

// Starts a round of the verses due today; false when none is.
bool startReviewRound();
// The round's verses ("book:chapter:verse"), as the reviewRound screen is opened with them.
void setReviewVerses(std::vector<std::string> verses);
bool inReviewRound();
// The verse the round plays now.
std::optional<ReadingPosition> reviewedVerse();
// The passage of the round is over (filled or out of time): its result is recorded and the next
// verse comes, or the progress screen.
void endReviewPassage(bool openBlanksMissed);

}  // namespace tessaly
