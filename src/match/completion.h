#pragma once
// Completing a passage: its verses are recorded, the count of passages grows and the game moves
// on to the next passage, or every third passage to the progress screens.

namespace tessaly {

// Records every verse of the passage not yet in P (one server report each), saves P and C and,
// after `delayMs`, sets up the next passage or opens the progress-and-ranking screen.
void completedVerseNowSaveProgressAndGotoNextVerseOrProgressScreen(double delayMs);

// Moves the reading position past the passage on screen; unless `dontDisplay`, sets up the
// passage there.
void showNextVerses(bool dontDisplay = false);

// Opens the match screen after 1 ms: the way back to play from the screens after a match.
void go2AfterProgressRankingScreen();

// What the continue button of the progress-and-ranking screen does.
void continueFromProgressRankingScreen();

}  // namespace tessaly
