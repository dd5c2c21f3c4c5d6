/*
 * Keeps the ordered texts and the set of their keys in step, so both must change together.
 */
#include "state/progress_list.h"

namespace tessaly {

ProgressList P;

bool ProgressList::add(std::string_view verse) {
  const auto ref = parseVerseText(verse);
  // The key decides, not the spelling: two texts that parse to the same verse count as one.
  if (!ref || !keys_.insert(ref->key()).second) return false;
  list_.emplace_back(verse);
  return true;
}

bool ProgressList::contains(std::string_view verse) const {
  const auto ref = parseVerseText(verse);
  return ref && keys_.contains(ref->key());
}

bool ProgressList::contains(int book, int chapter, int verse) const {
  // Only numbers within range are made into a key.
  if (book < 1 || book > kBooks || chapter < 1 || chapter > kMaxChapterOrVerse || verse < 1 ||
      verse > kMaxChapterOrVerse) {
    return false;
  }
  return keys_.contains(VerseRef{book, chapter, verse}.key());
}

void ProgressList::clear() {
  list_.clear();
  keys_.clear();
}

}  // namespace tessaly
