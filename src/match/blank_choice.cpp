/*
 * Turns a passage into its blanks in two steps: findLegalWords filters the split words into
 * candidates in text order, and chooseBlanks, which sees only their number, returns indexes into
 * that list.
 */
#include "match/blank_choice.h"

#include <algorithm>

#include "bible/verse_lookup.h"

namespace tessaly {

namespace {

bool hasLetterOrDigit(const std::string& s) {
  return std::any_of(s.begin(), s.end(),
                     [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9'); });
}

std::string asciiLower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

LegalWords findLegalWords(const std::vector<std::vector<std::string>>& verseWords,
                          const std::unordered_set<std::string>& dontBlank) {
  LegalWords result;
  std::unordered_set<std::string> seen;
  for (std::size_t v = 0; v < verseWords.size(); ++v) {
    const auto& words = verseWords[v];
    for (std::size_t w = 1; w < words.size(); ++w) {
      ++result.wordsShown;
      if (dontBlank.contains(words[w])) continue;
      const std::string trimmed = removeLeadingAndTrailingPunctuationMarks(words[w]);
      if (!hasLetterOrDigit(trimmed)) continue;
      // The set spans all verses, so a later "lord," is dropped once "Lord" is a candidate. Only
      // ASCII letters are folded.
      if (!seen.insert(asciiLower(trimmed)).second) continue;
      result.list.push_back({words[w], static_cast<int>(v), static_cast<int>(w)});
    }
  }
  return result;
}

std::vector<int> chooseBlanks(int legalCount, rt::Random& random) {
  std::vector<int> blanks;
  if (legalCount <= 0) return blanks;
  // With 12 candidates the span is 3 and the windows start at 0, 3, 6 and 9: one blank each falls
  // in 0 to 2, 3 to 5 and 6 to 8, and the last window takes 11.
  const int span = legalCount / 5 + 1;
  // Windows start at b = 0, span, 2 × span, …; counted from 1, a window's blank is b + r with
  // r in 1 … span, and the window that reaches the end takes the last candidate.
  for (int b = 0; b < legalCount; b += span) {
    const int fromOne = b + span >= legalCount ? legalCount : b + static_cast<int>(random.between(1, span));
    blanks.push_back(fromOne - 1);
  }
  return blanks;
}

}  // namespace tessaly
