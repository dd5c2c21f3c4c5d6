#include "bible/book_file_index.h"

#include <algorithm>
#include <list>
#include <unordered_set>
#include <vector>

#include "runtime/core/files.h"

namespace tessaly {
namespace {

bool digit(char c) { return c >= '0' && c <= '9'; }

// Longer than any whole number's decimal text, so such a stretch can never match a search.
constexpr std::size_t kLongestNumberText = 11;

}  // namespace

// A search text of the lookup starts with its only "{", so it can match only where a "{" stands
// and only within the stretch up to the next "{". Each stretch is indexed once, in file order, so
// the first stretch that matches is the plain search's first occurrence.
BookFileIndex::BookFileIndex(std::string text) : text_(std::move(text)) {
  const std::string_view all(text_);
  std::unordered_map<std::string, std::unordered_set<std::string>> versePrefixes;
  std::size_t open = all.find('{');
  while (open != std::string_view::npos) {
    const std::size_t next = all.find('{', open + 1);
    const std::string_view stretch = all.substr(open + 1, next == std::string_view::npos ? all.npos : next - open - 1);
    open = next;

    const std::size_t colon = stretch.find(':');
    if (colon == std::string_view::npos || colon > kLongestNumberText) continue;
    const std::string chapterKey(stretch.substr(0, colon));
    std::size_t end = colon + 1;
    while (end < stretch.size() && digit(stretch[end])) ++end;
    const std::string_view digits = stretch.substr(colon + 1, end - colon - 1);

    std::unordered_set<std::string>& prefixes = versePrefixes[chapterKey];
    for (std::size_t n = 1; n <= digits.size() && n <= kLongestNumberText; ++n) prefixes.emplace(digits.substr(0, n));
    const std::size_t close = stretch.find('}', colon + 1);
    if (close != std::string_view::npos && close - colon - 1 <= kLongestNumberText) {
      const std::string verseKey(stretch.substr(colon + 1, close - colon - 1));
      chapters_[chapterKey].firstVerseText.try_emplace(verseKey, stretch.substr(close + 1));
    }
  }
  for (const auto& [chapterKey, prefixes] : versePrefixes) {
    int n = 0;
    while (prefixes.count(std::to_string(n + 1)) > 0) ++n;
    chapters_[chapterKey].count = n;
  }
}

std::optional<std::string_view> BookFileIndex::verseText(int chapter, int verse) const {
  const auto c = chapters_.find(std::to_string(chapter));
  if (c == chapters_.end()) return std::nullopt;
  const auto v = c->second.firstVerseText.find(std::to_string(verse));
  if (v == c->second.firstVerseText.end()) return std::nullopt;
  return v->second;
}

int BookFileIndex::verseCount(int chapter) const {
  const auto c = chapters_.find(std::to_string(chapter));
  return c == chapters_.end() ? 0 : c->second.count;
}

namespace {

struct CachedFile {
  std::filesystem::path path;
  std::filesystem::file_time_type modified;
  std::shared_ptr<const BookFileIndex> index;
};

// The game reads one book at a time; a handful covers a passage that crosses into the next book
// and a translation switch, without holding the whole Bible in memory.
constexpr std::size_t kCachedFiles = 4;

}  // namespace

std::shared_ptr<const BookFileIndex> openBookFile(const std::filesystem::path& path) {
  static std::list<CachedFile> cache;  // most recently used first

  // One status call per lookup: a file rewritten in place gets a new modification time.
  std::error_code ec;
  const std::filesystem::file_time_type modified = std::filesystem::last_write_time(path, ec);
  const bool known = !ec;

  const auto hit = std::find_if(cache.begin(), cache.end(), [&](const CachedFile& f) { return f.path == path; });
  if (hit != cache.end()) {
    if (known && hit->modified == modified) {
      cache.splice(cache.begin(), cache, hit);
      return cache.front().index;
    }
    cache.erase(hit);
  }

  std::optional<std::string> text = rt::readWholeFile(path);
  if (!text) return nullptr;
  auto index = std::make_shared<const BookFileIndex>(std::move(*text));
  if (known) {
    cache.push_front({path, modified, index});
    if (cache.size() > kCachedFiles) cache.pop_back();
  }
  return index;
}

}  // namespace tessaly
