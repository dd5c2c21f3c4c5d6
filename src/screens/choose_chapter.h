#pragma once

namespace tessaly {

// The chapter picker of a book (1 … 66): one tile per chapter, a gold star on every chapter
// whose verses are all completed.
void chooseChapter(int bookNumber);

}  // namespace tessaly
