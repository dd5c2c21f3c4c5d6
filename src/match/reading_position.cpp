/*
 * Reads and writes the player's place in the Bible, held in three fields of the gamer record.
 * Reading fits the saved numbers to the verse tables but leaves the record as it was; a fitted
 * place is kept only once a caller passes it to setReadingPosition, which does no checking itself.
 */
#include "match/reading_position.h"

#include <algorithm>
#include <cmath>

#include "base/diagnostics.h"
#include "state/bible_tables.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

int asWhole(const GamerField& field) { return static_cast<int>(std::floor(field.number())); }

}  // namespace

int versesInChapterOf(int book, int chapter) {
  // Books and chapters count from 1 and slot 0 is skipped, so a list of 51 entries stands for
  // chapters 1 to 50.
  if (book < 1 || book >= static_cast<int>(bibleTables.versesInBookChapters.size())) return 0;
  const auto& chapters = bibleTables.versesInBookChapters[static_cast<std::size_t>(book)];
  if (chapter < 1 || chapter >= static_cast<int>(chapters.size())) return 0;
  return chapters[static_cast<std::size_t>(chapter)];
}

ReadingPosition readingPosition() {
  const ReadingPosition saved{asWhole(G.bookNumber), asWhole(G.chapter), asWhole(G.verse)};
  ReadingPosition at = saved;
  const int books = static_cast<int>(bibleTables.versesInBookChapters.size()) - 1;
  if (books < 1) return at;
  at.book = std::clamp(at.book, 1, books);
  const int chapters = static_cast<int>(bibleTables.versesInBookChapters[static_cast<std::size_t>(at.book)].size()) - 1;
  // Book, chapter and verse are fitted in this order because each limit depends on the one before.
  // The limit is kept at 1 or more, since std::clamp is undefined when its upper bound is below
  // its lower one.
  at.chapter = std::clamp(at.chapter, 1, std::max(chapters, 1));
  at.verse = std::clamp(at.verse, 1, std::max(versesInChapterOf(at.book, at.chapter), 1));
  if (!(at == saved)) {
    zprint('b', "Reading position ", saved.book, ":", saved.chapter, ":", saved.verse, " is not in the Bible; using ",
           at.book, ":", at.chapter, ":", at.verse);
  }
  return at;
}

void setReadingPosition(const ReadingPosition& at) {
  G.bookNumber = at.book;
  G.chapter = at.chapter;
  G.verse = at.verse;
}

}  // namespace tessaly
