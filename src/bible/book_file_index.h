#pragma once
// One Bible book file, read once and indexed so that every search the lookup makes by plain text
// ("{3:16}" for a verse, "{3:16" for a verse count) is answered without scanning the file again.
// Each answer is the one the plain search over the whole file gives: a marker's first
// occurrence counts, markers may stand in any order, and text that merely looks like a marker
// behaves as it would under a search.
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

namespace tessaly {

class BookFileIndex {
 public:
  explicit BookFileIndex(std::string text);
  BookFileIndex(const BookFileIndex&) = delete;  // the index points into its own text
  BookFileIndex& operator=(const BookFileIndex&) = delete;

  // The text after the first "{chapter:verse}" up to the next "{" or the end of the file (no
  // line feed dropped), or nothing when that marker is not in the file.
  std::optional<std::string_view> verseText(int chapter, int verse) const;
  // The last n before the first n (counting from 1) for which "{chapter:n" is not in the file.
  int verseCount(int chapter) const;

 private:
  struct Chapter {
    std::unordered_map<std::string, std::string_view> firstVerseText;  // by the text between ":" and "}"
    int count = 0;
  };
  std::string text_;
  // Keyed by the text between a "{" and the next ":" within the same stretch without "{".
  std::unordered_map<std::string, Chapter> chapters_;
};

// The indexed book file at `path`, or null when it cannot be read. A few recently used files are
// kept; a file whose modification time has changed is read again.
std::shared_ptr<const BookFileIndex> openBookFile(const std::filesystem::path& path);

}  // namespace tessaly
