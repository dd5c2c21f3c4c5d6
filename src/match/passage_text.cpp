/*
 * Turns verse numbers and verse lines into a range, words and a title, and works out where reading
 * goes on afterwards. The functions keep no state, so they can be called in any order.
 */
#include "match/passage_text.h"

#include <algorithm>

namespace tessaly {

namespace {

std::string_view trimSpaces(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}

constexpr int kLastBook = 66;

}  // namespace

PassageRange passageRange(int firstVerse, int versesInChapter, int following) {
  // With 36 verses, starting at 34 with 5 following gives 34 to 36. The outer max keeps last from
  // falling below first when the chapter's count is smaller, such as 0.
  return {firstVerse, std::max(firstVerse, std::min(firstVerse + following, versesInChapter))};
}

std::vector<std::string> splitVerseWords(std::string_view verseLine) {
  std::vector<std::string> words;
  std::string_view rest = trimSpaces(verseLine);
  while (!rest.empty()) {
    const std::size_t space = rest.find(' ');
    words.emplace_back(rest.substr(0, space));
    // Trimming the rest is what skips a run of spaces; without it the next word would be empty.
    rest = space == std::string_view::npos ? std::string_view{} : trimSpaces(rest.substr(space + 1));
  }
  return words;
}

std::string passageTitle(std::string_view bookName, int chapter, int first, int last) {
  std::string title = std::string(bookName) + " " + std::to_string(chapter) + ":" + std::to_string(first);
  if (last != first) title += "-" + std::to_string(last);
  return title;
}

ReadingPosition positionAfterPassage(const ReadingPosition& from, int lastVerse,
                                     const std::vector<std::vector<int>>& versesInBookChapters) {
  // Gives 0 for a book or chapter outside the table, which the steps below take to mean that there
  // is no such chapter.
  auto versesIn = [&](int book, int chapter) {
    if (book < 1 || book >= static_cast<int>(versesInBookChapters.size())) return 0;
    const auto& chapters = versesInBookChapters[static_cast<std::size_t>(book)];
    return chapter >= 1 && chapter < static_cast<int>(chapters.size()) ? chapters[static_cast<std::size_t>(chapter)]
                                                                       : 0;
  };
  if (lastVerse < versesIn(from.book, from.chapter)) return {from.book, from.chapter, lastVerse + 1};
  if (versesIn(from.book, from.chapter + 1) > 0) return {from.book, from.chapter + 1, 1};
  if (from.book < kLastBook) return {from.book + 1, 1, 1};
  return {1, 1, 1};
}

}  // namespace tessaly
