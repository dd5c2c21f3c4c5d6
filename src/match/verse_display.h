#pragma once
// The passage on the match screen: its words, title and blanks, the current blank with its "?",
// scrolling and the fly-in. The plain rules behind it are in passage_text.h, passage_wrap.h and
// blank_choice.h; matchState.passage keeps what is on screen.
#include "runtime/display/node.h"

namespace tessaly {

// Lays out the passage at the reading position in new verse and answer groups of the match
// screen: range, words, lines under the height limit, title, legal words and the blanks chosen.
void layOutPassage();

// Hides every blanked word behind its rectangle (with an underline on plain screens).
void drawBlanks();

// Lets the player drag the verses up and down.
void addScrollListener();

// The first unfilled blank in reading order becomes current, highlighted, with its "?", and the
// verses scroll to it. False when every blank is filled.
bool selectNextBlank();

// Removes the "?" and greys the current blank's rectangle, which it returns (none without one).
rt::Ref<rt::Rect> unmarkCurrentBlank();

// Words, blanks and underlines fly in from both sides and below; the "?" fades in.
void flyInPassage();

}  // namespace tessaly
