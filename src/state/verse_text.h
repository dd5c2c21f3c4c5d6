#pragma once
// The text of one completed verse: book ":" chapter ":" verse, each a decimal whole number
// without leading zeros (43:3:16 for John 3:16), book 1 to 66.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tessaly {

struct VerseRef {
  int book = 0, chapter = 0, verse = 0;
  // One number per verse, for constant-time membership.
  std::uint32_t key() const { return static_cast<std::uint32_t>(book * 1000000 + chapter * 1000 + verse); }
};

inline constexpr int kBooks = 66;
// Generous bounds for chapter and verse numbers (the longest chapter has 176 verses); they
// keep keys unique without tying the list to one translation's verse counts.
inline constexpr int kMaxChapterOrVerse = 999;

std::optional<VerseRef> parseVerseText(std::string_view text);
std::string verseText(int book, int chapter, int verse);

// Every quoted verse text of a damaged file, in order. Quotes are paired from the left; a pair
// that is not a verse text moves the pairing on by one quote, so one stray quote costs little.
std::vector<std::string> salvageVerseTexts(std::string_view text);

}  // namespace tessaly
