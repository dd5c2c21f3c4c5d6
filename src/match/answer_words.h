#pragma once
// The answer words under the passage: exactly the blanked words, shuffled, in centred rows, and
// the judging of every tap on them.

namespace tessaly {

// The fixed layers of the answer area: the cover above the verses, the yellow lines, the dark
// area behind the answers and the countdown bar in front of it.
void drawFixedLayers();

// Answer k (by blank number, from 0) shows blank k's word without its surrounding punctuation,
// in a button of the blank's colour on colour screens; the separator goes above the top row.
void layOutAnswerWords();

void flyInAnswerWords();

// A release on answer k (also the automation's pick).
void answerTapped(int answer);

// Whether a tap on answer k can still count: used and dimmed answers cannot.
bool answerCounts(int answer);

}  // namespace tessaly
