/*
 * Fills the progress list and the counters in memory as a player with the first twenty books done
 * would have them. All twenty books are looked up in the table before the first change, so a gap
 * in it cannot leave P and C half filled.
 */
#include "state/test_progress.h"

#include "base/diagnostics.h"
#include "state/bible_tables.h"
#include "state/book_counters.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/saved_files.h"

namespace tessaly {

void saveTestProgress() {
  constexpr int kLastBook = 20;
  const auto& table = bibleTables.versesInBookChapters;  // [book][chapter], counted from 1
  for (int book = 1; book <= kLastBook; ++book) {
    // Slot 0 is not a chapter, so a book needs two slots to have one.
    if (static_cast<int>(table.size()) <= book || table[static_cast<std::size_t>(book)].size() < 2) {
      zprint('h', "saveTestProgress: no verses table for book ", book);
      return;
    }
  }
  P.clear();
  reset66bookCountersinC();
  for (int book = 1; book <= kLastBook; ++book) {
    const auto& chapters = table[static_cast<std::size_t>(book)];
    for (std::size_t chapter = 1; chapter < chapters.size(); ++chapter) {
      for (int verse = 1; verse <= chapters[chapter]; ++verse) {
        // A verse that P turns away is not counted, which keeps C equal to the list.
        if (P.add(verseText(book, static_cast<int>(chapter), verse))) C.add(book);
      }
    }
  }
  recordsState.countedVerses = C.total();
  zprint('h', "saveTestProgress: ", recordsState.countedVerses, " verses of books 1 to ", kLastBook);
}

}  // namespace tessaly
