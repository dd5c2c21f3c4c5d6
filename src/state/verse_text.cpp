/*
 * Converts verse texts to numbers and back, and picks verse texts out of damaged files. Parsing
 * cuts one part after another off the front of the view, and the salvage puts each quoted piece
 * through the same parser, so it returns no text that parsing would refuse.
 */
#include "state/verse_text.h"

namespace tessaly {
namespace {

// A decimal whole number from 1 to `max` without leading zeros, up to the next ':' (the last
// part: up to the end); consumes it and its ':'.
std::optional<int> readPart(std::string_view& rest, int max, bool last) {
  int value = 0;
  std::size_t i = 0;
  for (; i < rest.size() && rest[i] != ':'; ++i) {
    const char c = rest[i];
    if (c < '0' || c > '9' || (i == 0 && c == '0')) return std::nullopt;
    value = value * 10 + (c - '0');
    // Tested after each digit, so a long run of digits cannot overflow: with a max of 66, 661 is
    // refused at its third digit.
    if (value > max) return std::nullopt;
  }
  // Only the last part may end the text, and it must: 43:3 and 43:3:16:1 are both refused.
  if (i == 0 || last != (i == rest.size())) return std::nullopt;
  rest.remove_prefix(last ? i : i + 1);
  return value;
}

}  // namespace

std::optional<VerseRef> parseVerseText(std::string_view text) {
  const auto book = readPart(text, kBooks, false);
  if (!book) return std::nullopt;
  const auto chapter = readPart(text, kMaxChapterOrVerse, false);
  if (!chapter) return std::nullopt;
  const auto verse = readPart(text, kMaxChapterOrVerse, true);
  if (!verse) return std::nullopt;
  return VerseRef{*book, *chapter, *verse};
}

std::string verseText(int book, int chapter, int verse) {
  return std::to_string(book) + ":" + std::to_string(chapter) + ":" + std::to_string(verse);
}

std::vector<std::string> salvageVerseTexts(std::string_view text) {
  std::vector<std::string> found;
  std::size_t open = text.find('"');
  while (open != std::string_view::npos) {
    const std::size_t close = text.find('"', open + 1);
    if (close == std::string_view::npos) break;
    const std::string_view inside = text.substr(open + 1, close - open - 1);
    if (parseVerseText(inside)) {
      found.emplace_back(inside);
      open = text.find('"', close + 1);
    } else {
      // The closing quote may really open the next text: in x","1:1:1" the first pair holds only a
      // comma, and its second quote then opens 1:1:1.
      open = close;
    }
  }
  return found;
}

}  // namespace tessaly
