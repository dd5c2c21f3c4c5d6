/*
 * Builds the tables of a BibleTables from the functions of book_data.h, replacing whatever the
 * vectors held. Each vector is sized first and then filled book by book, with slot 0 left as
 * padding so that book and chapter numbers serve directly as indexes.
 */
#include "bible/book_tables.h"

#include <cctype>
#include <numeric>

#include "bible/book_data.h"
#include "state/bible_tables.h"

namespace tessaly {
namespace {

// Three capitals from the file name; Jude would clash with Judges, so it has its own.
std::string abbreviation(int book) {
  if (bookDisplayName(book) == "Jude") return "JDE";
  // The stem has no spaces, so all three characters come from the name itself: SongofSolomon gives
  // SON.
  std::string abbrev = bookFileStem(book).substr(0, 3);
  // toupper is undefined for negative values, hence the cast to unsigned char first.
  for (char& c : abbrev) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return abbrev;
}

}  // namespace

void setBibleTables(BibleTables& v) {
  // One slot more than the other tables, for the "Contents" entry at 67.
  v.bookNames.assign(kBooksInBible + 2, "");
  v.bookFilenames.assign(kBooksInBible + 1, "");
  v.bookNamesAndAbbrevs.assign(kBooksInBible + 1, {});
  v.numberOfBookChapters.assign(kBooksInBible + 1, 0);
  v.numberOfVersesPerBook.assign(kBooksInBible + 1, 0);
  v.versesInBookChapters.assign(kBooksInBible + 1, {});

  for (int book = 1; book <= kBooksInBible; ++book) {
    const std::string name(bookDisplayName(book));
    v.bookNames[book] = name;
    v.bookFilenames[book] = bookFileStem(book);
    v.bookNamesAndAbbrevs[book] = {name, abbreviation(book)};
    const int chapters = chaptersInBook(book);
    v.numberOfBookChapters[book] = chapters;
    std::vector<int>& verses = v.versesInBookChapters[book];
    verses.assign(chapters + 1, 0);
    for (int chapter = 1; chapter <= chapters; ++chapter) verses[chapter] = versesInChapter(book, chapter);
    // Summing the whole vector is right because the unused entry 0 holds 0.
    v.numberOfVersesPerBook[book] = std::accumulate(verses.begin(), verses.end(), 0);
  }
  v.bookNames[kBooksInBible + 1] = "Contents";
}

}  // namespace tessaly
