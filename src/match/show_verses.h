#pragma once
// Lays out the passage at the reading position on the match screen and starts its round:
// blanks, answer words, power-ups, music and the countdown. Also the next passage on the same
// screen.

namespace tessaly {

void showVerses();

}  // namespace tessaly
