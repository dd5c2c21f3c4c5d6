#pragma once
// C: per book, how many of its verses were added to the progress list. Books count from 1
// (Genesis) to 66 (Revelation). Until loaded, reset or first saved the counters do not exist.
#include <array>
#include <optional>

#include "state/verse_text.h"

namespace tessaly {

class ProgressList;

class BookCounters {
 public:
  bool exists() const { return counts_.has_value(); }
  // 0 for a book outside 1–66 or while the counters do not exist.
  int operator[](int book) const;
  // Both create the counters (66 zeros) when they do not exist; a book outside 1–66 is ignored
  // and gives false.
  bool set(int book, int count);
  bool add(int book, int count = 1);
  int total() const;

  void zero() { counts_.emplace(); }
  void forget() { counts_.reset(); }
  // Counts the verses of each book in the list.
  void recount(const ProgressList& list);
  const std::array<int, kBooks>* values() const { return counts_ ? &*counts_ : nullptr; }

 private:
  std::optional<std::array<int, kBooks>> counts_;
};

extern BookCounters C;

}  // namespace tessaly
