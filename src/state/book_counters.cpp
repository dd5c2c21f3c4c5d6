/*
 * Keeps one number per book in an optional array, shifting book numbers from 1 to array positions
 * from 0.
 */
#include "state/book_counters.h"

#include <numeric>

#include "state/progress_list.h"

namespace tessaly {

BookCounters C;

int BookCounters::operator[](int book) const {
  if (!counts_ || book < 1 || book > kBooks) return 0;
  return (*counts_)[book - 1];
}

bool BookCounters::set(int book, int count) {
  if (book < 1 || book > kBooks) return false;
  if (!counts_) zero();
  (*counts_)[book - 1] = count;
  return true;
}

// Missing counters read as 0 and set() then creates them, so a first add(43) leaves 1 for book 43
// and 0 elsewhere.
bool BookCounters::add(int book, int count) { return set(book, (*this)[book] + count); }

int BookCounters::total() const { return counts_ ? std::accumulate(counts_->begin(), counts_->end(), 0) : 0; }

void BookCounters::recount(const ProgressList& list) {
  zero();
  for (const std::string& entry : list) {
    // Entries that do not parse are skipped.
    if (const auto ref = parseVerseText(entry)) ++(*counts_)[ref->book - 1];
  }
}

}  // namespace tessaly
