// libFuzzer target: the index over a book file. Whatever the file holds, indexing neither
// crashes nor hangs, and for every chapter and verse the file names (and a few it does not) the
// index answers as the plain search over the whole text does.
#include <charconv>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "bible/book_file_index.h"
#include "fuzz_game.h"

using namespace tessaly;

namespace {

std::optional<std::string_view> plainVerseText(std::string_view file, int chapter, int verse) {
  const std::string marker = "{" + std::to_string(chapter) + ":" + std::to_string(verse) + "}";
  const std::size_t at = file.find(marker);
  if (at == std::string_view::npos) return std::nullopt;
  const std::size_t from = at + marker.size();
  const std::size_t to = file.find('{', from);
  return file.substr(from, to == std::string_view::npos ? std::string_view::npos : to - from);
}

int plainVerseCount(std::string_view file, int chapter) {
  int n = 0;
  while (file.find("{" + std::to_string(chapter) + ":" + std::to_string(n + 1)) != std::string_view::npos) ++n;
  return n;
}

std::optional<int> numberAt(std::string_view text, std::size_t& at) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data() + at, text.data() + text.size(), value);
  if (error != std::errc()) return std::nullopt;
  at = static_cast<std::size_t>(end - text.data());
  return value;
}

// The chapter and verse numbers of the first markers of the file, and their neighbours.
std::vector<std::pair<int, int>> askedFor(std::string_view file) {
  std::vector<std::pair<int, int>> asked{{1, 1}, {0, 0}, {1, 0}};
  constexpr std::size_t kMarkers = 12;
  for (std::size_t open = file.find('{'); open != std::string_view::npos && asked.size() < 3 + 3 * kMarkers;
       open = file.find('{', open + 1)) {
    std::size_t at = open + 1;
    const auto chapter = numberAt(file, at);
    if (!chapter || at >= file.size() || file[at] != ':') continue;
    ++at;
    const auto verse = numberAt(file, at);
    if (!verse) continue;
    asked.emplace_back(*chapter, *verse);
    if (*verse < 1000000) asked.emplace_back(*chapter, *verse + 1);
    if (*chapter < 1000000) asked.emplace_back(*chapter + 1, 1);
  }
  return asked;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view file(reinterpret_cast<const char*>(data), size);
  const BookFileIndex index{std::string(file)};
  for (const auto& [chapter, verse] : askedFor(file)) {
    if (index.verseText(chapter, verse) != plainVerseText(file, chapter, verse)) {
      fuzz::fail("a verse's text differs from the plain search's");
    }
    if (index.verseCount(chapter) != plainVerseCount(file, chapter)) {
      fuzz::fail("a chapter's verse count differs from the plain search's");
    }
  }
  return 0;
}
