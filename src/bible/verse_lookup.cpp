/*
 * Turns a book number and a reference into numbered lines of verse text, and counts the verses a
 * chapter has in the current translation's file. A lookup checks the book and the reference before
 * openBook builds the file name from G.translation and fetches the shared index; verses and counts
 * are then read from that index. The table of contents needs no file. Problems show up as log
 * lines and as empty results, zeros or ERROR lines.
 */
#include "bible/verse_lookup.h"

#include <algorithm>
#include <memory>
#include <optional>

#include "base/diagnostics.h"
#include "bible/book_data.h"
#include "bible/book_file_index.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"

namespace tessaly {
namespace {

constexpr int kContentsBook = kBooksInBible + 1;

// Both ends are inclusive. crossChapter means that the end was written with its own colon, not
// that the chapters differ: "1:3-1:5" sets it too, and so follows the rules for ranges across
// chapters.
struct Reference {
  int startChapter = 0, startVerse = 0, endChapter = 0, endVerse = 0;
  bool crossChapter = false;
};

// Chapter and verse numbers are short whole numbers; anything else is not a reference.
std::optional<int> wholeNumber(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Four digits at most, so the largest result is 9999 and n cannot overflow.
  if (s.empty() || s.size() > 4) return std::nullopt;
  int n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

// The caller must have found a colon already. "1:30-2:3" splits into chapter 1 and the rest
// "30-2:3", then at the dash into verse 30 and the end "2:3". Without a dash the end equals the
// start.
std::optional<Reference> parseReference(std::string_view reference) {
  const std::size_t colon = reference.find(':');
  const std::string_view rest = reference.substr(colon + 1);
  const std::size_t dash = rest.find('-');
  std::optional<int> startChapter = wholeNumber(reference.substr(0, colon));
  std::optional<int> startVerse = wholeNumber(rest.substr(0, dash));
  std::optional<int> endChapter = startChapter;
  std::optional<int> endVerse = startVerse;
  bool cross = false;
  if (dash != std::string_view::npos) {
    const std::string_view end = rest.substr(dash + 1);
    const std::size_t endColon = end.find(':');
    cross = endColon != std::string_view::npos;
    if (cross) endChapter = wholeNumber(end.substr(0, endColon));
    endVerse = wholeNumber(cross ? end.substr(endColon + 1) : end);
  }
  if (!startChapter || !startVerse || !endChapter || !endVerse) return std::nullopt;
  return Reference{*startChapter, *startVerse, *endChapter, *endVerse, cross};
}

// Translation codes name a folder: letters and digits only, so a saved value cannot lead the
// lookup anywhere else in the file system.
bool validTranslation(std::string_view code) {
  if (code.empty() || code.size() > 16) return false;
  for (char c : code) {
    const bool letterOrDigit = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!letterOrDigit) return false;
  }
  return true;
}

// Holding the index by shared pointer keeps its text alive while verses are read from it, even if
// the cache drops the file meanwhile.
struct BookText {
  std::string fileName;
  std::shared_ptr<const BookFileIndex> index;  // null when the file cannot be read: every verse is missing
};

// The file name is filled in on every path, because the ERROR lines for missing verses quote it
// even when no file was opened.
BookText openBook(int bookNumber, bool quiet) {
  const std::string translation = G.translation.text();
  BookText book{bibleFileName(bookNumber, translation), nullptr};
  if (!validTranslation(translation)) {
    if (!quiet) zprint('b', "ERROR translation not usable as a folder: ", translation);
    return book;
  }
  if (!rt::hasApp()) {
    if (!quiet) zprint('b', "ERROR no runtime to read ", book.fileName);
    return book;
  }
  const auto path = rt::app().files().pathFor(bibleFolder(translation) + book.fileName, rt::Folder::Resources);
  if (path) book.index = openBookFile(*path);
  if (!book.index && !quiet) zprint('b', "ERROR could not read ", bibleFolder(translation), book.fileName);
  return book;
}

std::optional<std::string> verseText(const BookText& book, int chapter, int verse) {
  if (!book.index) return std::nullopt;
  const std::optional<std::string_view> found = book.index->verseText(chapter, verse);
  if (!found) return std::nullopt;
  std::string text(*found);
  // Drops only the one line feed that ends the verse's line in the file. A text that is nothing
  // but a line feed stays as it is.
  if (text.size() > 1 && text.back() == '\n') text.pop_back();
  return text;
}

std::string verseLine(int verse, const std::string& text) { return std::to_string(verse) + "  " + text; }

std::string missingVerseText(const std::string& fileName, int chapter, int verse) {
  return "ERROR filename:" + fileName + ", chapter:" + std::to_string(chapter) + ", verse:" + std::to_string(verse);
}

// The heading and 66 books make 67 lines. The two number columns are padded so that all names
// start in the same column: "01 01    Genesis" and "40   01  Matthew", where 40 - 39 gives New
// Testament book 1.
std::vector<std::string> tableOfContents() {
  std::vector<std::string> lines{"#  OT NT Bible Book"};
  for (int n = 1; n <= kBooksInBible; ++n) {
    const std::string name(bookDisplayName(n));
    lines.push_back(twoDigit(n) + " " +
                    (n <= kOldTestamentBooks ? twoDigit(n) + "    " + name
                                             : "  " + twoDigit(n - kOldTestamentBooks) + "  " + name));
  }
  return lines;
}

}  // namespace

std::string twoDigit(int n) { return (n >= 0 && n <= 9 ? "0" : "") + std::to_string(n); }

std::string bibleFolder(std::string_view translation) { return "bibles/ENG_" + std::string(translation) + "/"; }

std::string bibleFileName(int bookNumber, std::string_view translation) {
  return twoDigit(bookNumber) + "-" + bookFileStem(bookNumber) + ".ENG_" + std::string(translation) + ".txt";
}

std::vector<std::string> loadAndGetBibleVerses(int bookNumber, std::string_view reference, bool quiet) {
  while (!reference.empty() && reference.front() == ' ') reference.remove_prefix(1);
  if (!quiet) zprint('b', "loadAndGetBibleVerses bookNumber:", bookNumber, ", reference:", reference);

  // Tested before the range check, which would refuse 67 as a book.
  if (bookNumber == kContentsBook) {
    if (!quiet) zprint('d', "loadAndGetBibleVerses: table of contents");
    return tableOfContents();
  }
  if (bookNumber < 1 || bookNumber > kBooksInBible) {
    if (!quiet) zprint('b', "ERROR no such book: ", bookNumber);
    return {};
  }
  // This must come before parseReference: with no colon found, its colon + 1 wraps to 0, and a
  // plain "3" would be read as 3:3.
  if (reference.find(':') == std::string_view::npos) {
    if (!quiet) {
      zprint('b', "ERROR WITH chapterAndVerseA, chapterAndVerse:", reference);
      zprint('b', "ERROR WITH chapterAndVerseB, chapterAndVerse:", reference);
    }
    return {};
  }
  const std::optional<Reference> ref = parseReference(reference);
  if (!ref) {
    if (!quiet) zprint('b', "ERROR WITH chapterAndVerse, not chapter:verse numbers: ", reference);
    return {};
  }

  const BookText book = openBook(bookNumber, quiet);
  if (!quiet) {
    zprint('b', "file:", book.fileName);
    zprint('b', "start ", ref->startChapter, ":", ref->startVerse, ", end ", ref->endChapter, ":", ref->endVerse);
  }

  std::vector<std::string> lines;
  if (!ref->crossChapter) {
    // Each verse asked for gives a line, found or missing, so the result has the length of the
    // range. A reversed range such as "1:5-3" gives no lines.
    for (int verse = ref->startVerse; verse <= ref->endVerse; ++verse) {
      if (std::optional<std::string> text = verseText(book, ref->startChapter, verse)) {
        lines.push_back(verseLine(verse, *text));
        continue;
      }
      lines.push_back(missingVerseText(book.fileName, ref->startChapter, verse));
      if (!quiet) zprint('b', lines.back());
    }
    return lines;
  }
  for (int chapter = ref->startChapter; chapter <= ref->endChapter; ++chapter) {
    // The first chapter starts at its given verse and later ones at 1. Chapters before the last
    // have no upper limit and run until a verse is not found, so in a chapter of 31 verses
    // "1:30-2:3" gives 30, 31, 1, 2, 3. An unreadable file gives no lines here, where a range
    // within one chapter gives ERROR lines.
    for (int verse = chapter == ref->startChapter ? ref->startVerse : 1;
         chapter != ref->endChapter || verse <= ref->endVerse; ++verse) {
      std::optional<std::string> text = verseText(book, chapter, verse);
      if (!text) break;  // the chapter's end
      lines.push_back(verseLine(verse, *text));
    }
  }
  return lines;
}

int howManyVerses(int bookNumber, int chapter) {
  if (bookNumber < 1 || bookNumber > kBooksInBible) {
    zprint('c', "howManyVerses: no such book: ", bookNumber);
    return 0;
  }
  const BookText book = openBook(bookNumber, false);
  const int count = book.index ? book.index->verseCount(chapter) : 0;
  zprint('c', "howManyVerses ", book.fileName, " chapter:", chapter, " searched {", chapter, ":n, found ", count);
  return count;
}

// The result has chapters + 1 entries even when the book is out of range or its file cannot be
// read, so callers can index it by chapter; the counts are then 0. A negative number of chapters
// counts as none.
std::vector<int> howManyVersesInEachChapter(int bookNumber, int chapters) {
  std::vector<int> counts(static_cast<std::size_t>(std::max(chapters, 0)) + 1, 0);
  if (bookNumber < 1 || bookNumber > kBooksInBible) return counts;
  const BookText book = openBook(bookNumber, false);
  if (!book.index) return counts;
  for (int chapter = 1; chapter <= chapters; ++chapter) {
    counts[static_cast<std::size_t>(chapter)] = book.index->verseCount(chapter);
  }
  zprint('c', "howManyVersesInEachChapter ", book.fileName, " chapters:", chapters);
  return counts;
}

std::string removeLeadingAndTrailingSpaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // Returns early because the length below needs a real first position. For "  ab " the first is 2
  // and the last 3, so 3 - 2 + 1 = 2 characters are kept.
  if (first == std::string_view::npos) return "";
  return std::string(text.substr(first, text.find_last_not_of(' ') - first + 1));
}

// Only the ends are trimmed, so marks inside the text stay: "(don't!)" gives "don't".
std::string removeLeadingAndTrailingPunctuationMarks(std::string_view text) {
  const auto keep = [](char c) { return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  std::size_t first = 0, last = text.size();
  while (first < last && !keep(text[first])) ++first;
  while (last > first && !keep(text[last - 1])) --last;
  if (first == last) return " ";
  return std::string(text.substr(first, last - first));
}

}  // namespace tessaly
