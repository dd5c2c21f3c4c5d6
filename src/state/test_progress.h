#pragma once
// Developer tool: a player who has completed books 1 to 20.

namespace tessaly {

// P becomes every verse of books 1 to 20 in order, C their verse counts (books 21–66 at 0) and
// recordsState.countedVerses the total. Nothing is saved. Without the verses table nothing changes.
void saveTestProgress();

}  // namespace tessaly
