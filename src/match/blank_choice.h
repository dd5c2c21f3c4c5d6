#pragma once
// Which words of a passage may be blanked, and which of them are.
#include <string>
#include <unordered_set>
#include <vector>

#include "runtime/core/random.h"

namespace tessaly {

struct LegalWord {
  std::string word;  // as shown, punctuation included
  int verse = 0;     // shown verse, from 0
  int position = 0;  // word in that verse, from 0 (0 is the verse number)
  friend bool operator==(const LegalWord&, const LegalWord&) = default;
};

struct LegalWords {
  std::vector<LegalWord> list;
  int wordsShown = 0;  // every word but the verse numbers
};

// Candidates in text order: not a verse number, not listed in `dontBlank` (compared exactly as
// split), holding a letter or digit once its surrounding punctuation is trimmed, and not already
// a candidate in another case or with other punctuation.
LegalWords findLegalWords(const std::vector<std::vector<std::string>>& verseWords,
                          const std::unordered_set<std::string>& dontBlank);

// Positions (from 0) of the blanks among `legalCount` candidates, in text order: one per window
// of floor(L / 5) + 1 candidates, drawn at random inside it, and always the last candidate.
std::vector<int> chooseBlanks(int legalCount, rt::Random& random);

}  // namespace tessaly
