#pragma once
// The reading position kept in the gamer record: the first verse of the next passage.
#include "match/passage_text.h"

namespace tessaly {

// G.bookNumber, G.chapter and G.verse; a saved position outside the Bible's tables (a damaged
// or hand-edited game.json) is brought back to the nearest verse that exists, and logged.
ReadingPosition readingPosition();
void setReadingPosition(const ReadingPosition& at);

// Verses of a chapter by V's tables; 0 outside them.
int versesInChapterOf(int book, int chapter);

}  // namespace tessaly
