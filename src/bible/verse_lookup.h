#pragma once
// Verse lookup in the Bible text files of the resources folder, and the small text functions the
// verse match uses on verse text.
//
// A book's file is bibles/ENG_<translation>/<two-digit book>-<file name>.ENG_<translation>.txt,
// the translation being G.translation. Each verse in it starts with the marker {chapter:verse};
// its text runs to the next "{" or the end of the file, and the first marker of a verse counts.
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

// The lines of a reference in book 1 … 66: "16", two spaces and the text, one line per verse.
// References: "3:16", "1:3-5" (same chapter), "1:30-2:3" (across chapters; each chapter stops at
// its last verse found). A verse not in the file gives the line "ERROR filename:…, chapter:…,
// verse:…" in its place. Book 67 gives the 67 lines of the table of contents. A reference that
// cannot be read gives no lines. `quiet` keeps the lookup out of the log.
std::vector<std::string> loadAndGetBibleVerses(int bookNumber, std::string_view reference, bool quiet = false);

// Verses of a chapter as found in the current translation's file: the last n before the first
// n for which "{chapter:n" is not in the file; 0 when verse 1 is not there.
int howManyVerses(int bookNumber, int chapter);

// howManyVerses for chapters 1 … `chapters` of a book, from one reading of its file; entry 0
// is unused, as the game counts chapters from 1.
std::vector<int> howManyVersesInEachChapter(int bookNumber, int chapters);

// "7" gives "07"; other numbers are unchanged.
std::string twoDigit(int n);

// Without leading and trailing spaces (byte 32 only; tabs and line feeds stay).
std::string removeLeadingAndTrailingSpaces(std::string_view text);

// Without every leading and trailing byte that is not an ASCII letter or digit (typographic
// quotation marks go byte by byte); " " when nothing is left.
std::string removeLeadingAndTrailingPunctuationMarks(std::string_view text);

// The book's file name in a translation ("43-John.ENG_NASB.txt") and its folder inside the
// resources ("bibles/ENG_NASB/").
std::string bibleFileName(int bookNumber, std::string_view translation);
std::string bibleFolder(std::string_view translation);

}  // namespace tessaly
