#pragma once

namespace tessaly {

// The verse picker of screensState.chosenBook's chapter screensState.chosenChapter: one tile per verse, a gold star on
// every completed one. A chapter of more than 150 verses (Psalm 119) has a second page.
void chooseVerse();
// Moves the reading position to the chosen verse and opens the match screen.
void goGetVerseAndGotoMatchScreen();

}  // namespace tessaly
