#pragma once
// The plain text side of a passage: which verses it covers, how a verse line splits into words,
// its title, and where the reading position goes once it is completed. No display here.
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct PassageRange {
  int first = 1, last = 1;
};

// From `firstVerse` up to `following` more verses, but not past the chapter's last verse.
PassageRange passageRange(int firstVerse, int versesInChapter, int following);

// A verse line cut into words: trimmed of spaces, split at single spaces, each rest trimmed again
// so that runs of spaces make no empty words. Word 1 is the verse number.
std::vector<std::string> splitVerseWords(std::string_view verseLine);

// "John 3:16-21", or "John 3:16" for one verse.
std::string passageTitle(std::string_view bookName, int chapter, int first, int last);

struct ReadingPosition {
  int book = 1, chapter = 1, verse = 1;
  friend bool operator==(const ReadingPosition&, const ReadingPosition&) = default;
};

// The first verse of the next passage after one ending at `lastVerse` of `from`'s chapter:
// the next verse, else verse 1 of the next chapter, of the next book, or of Genesis after
// Revelation. `versesInBookChapters[book][chapter]` as in V (index 0 unused).
ReadingPosition positionAfterPassage(const ReadingPosition& from, int lastVerse,
                                     const std::vector<std::vector<int>>& versesInBookChapters);

}  // namespace tessaly
