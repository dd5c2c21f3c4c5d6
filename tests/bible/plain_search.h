/*
 * A lookup parses the reference first, reads the book file once, and then searches that text again
 * from the start for each verse. The translation comes from G and the file through the running
 * app, so a Runtime must exist and G.translation must be set before a call. A single verse or a
 * range within a chapter reports missing verses as error lines, while a range across chapters
 * takes a missing verse as the chapter's end.
 */
#pragma once
// The verse lookup exactly as the game's text describes it, with nothing kept between calls: the
// whole book file is read and searched as plain text on every call. Tests hold the indexed
// lookup to it; the benchmarks time the two side by side.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "bible/book_data.h"
#include "bible/verse_lookup.h"
#include "runtime/core/files.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"

namespace tessaly::plain {

// A file that is not found or cannot be read becomes empty text, so callers see it as a book
// without verses.
inline std::string bookFileText(int book) {
  const std::string translation = G.translation.text();
  const auto path =
      rt::app().files().pathFor(bibleFolder(translation) + bibleFileName(book, translation), rt::Folder::Resources);
  return path ? rt::readWholeFile(*path).value_or("") : "";
}

inline std::optional<std::string> verseText(const std::string& file, int chapter, int verse) {
  // The closing brace belongs to the marker; without it "{1:1" would also match "{1:10}".
  const std::string marker = "{" + std::to_string(chapter) + ":" + std::to_string(verse) + "}";
  const std::size_t at = file.find(marker);
  if (at == std::string::npos) return std::nullopt;
  const std::size_t from = at + marker.size();
  const std::size_t to = file.find('{', from);
  std::string text = file.substr(from, to == std::string::npos ? std::string::npos : to - from);
  // Takes off one line feed at most, and none from a text that is nothing but a line feed.
  if (text.size() > 1 && text.back() == '\n') text.pop_back();
  return text;
}

inline int howManyVerses(int book, int chapter) {
  const std::string file = bookFileText(book);
  // n is the number of verses found in a row from 1, so markers for 1, 2 and 4 give 2. The search
  // leaves out the closing brace, so "{1:12}" also serves as verse 1.
  int n = 0;
  while (file.find("{" + std::to_string(chapter) + ":" + std::to_string(n + 1)) != std::string::npos) ++n;
  return n;
}

inline std::optional<int> number(std::string_view s) {
  while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  // Four digits at most keep stoi within range, and allowing digits only rules out signs and
  // decimal points.
  if (s.empty() || s.size() > 4 || s.find_first_not_of("0123456789") != std::string_view::npos) return std::nullopt;
  return std::stoi(std::string(s));
}

inline std::vector<std::string> loadAndGetBibleVerses(int book, std::string_view reference) {
  while (!reference.empty() && reference.front() == ' ') reference.remove_prefix(1);
  if (book < 1 || book > kBooksInBible) return {};
  const std::size_t colon = reference.find(':');
  if (colon == std::string_view::npos) return {};
  const std::string_view rest = reference.substr(colon + 1);
  const std::size_t dash = rest.find('-');
  const std::optional<int> c1 = number(reference.substr(0, colon));
  // Without a dash the position is npos, and substr then takes all of the rest.
  const std::optional<int> v1 = number(rest.substr(0, dash));
  std::optional<int> c2 = c1, v2 = v1;
  const std::string_view end = dash == std::string_view::npos ? "" : rest.substr(dash + 1);
  // A colon after the dash decides the form: "1:2-3:2" crosses chapters and "1:2-4" does not.
  const bool cross = dash != std::string_view::npos && end.find(':') != std::string_view::npos;
  if (cross) {
    c2 = number(end.substr(0, end.find(':')));
    v2 = number(end.substr(end.find(':') + 1));
  } else if (dash != std::string_view::npos) {
    v2 = number(end);
  }
  // One unreadable number voids the whole reference, so "3:1-" gives no lines instead of verse 1.
  if (!c1 || !v1 || !c2 || !v2) return {};

  const std::string file = bookFileText(book);
  const std::string fileName = bibleFileName(book, G.translation.text());
  std::vector<std::string> lines;
  if (!cross) {
    for (int v = *v1; v <= *v2; ++v) {
      const auto text = verseText(file, *c1, v);
      lines.push_back(text ? std::to_string(v) + "  " + *text
                           : "ERROR filename:" + fileName + ", chapter:" + std::to_string(*c1) +
                                 ", verse:" + std::to_string(v));
    }
    return lines;
  }
  for (int c = *c1; c <= *c2; ++c) {
    // Only the last chapter is bounded by the end verse. Earlier chapters run on until the break
    // below, so "1:30-2:3" takes chapter 1 to its end and then verses 1 to 3.
    for (int v = c == *c1 ? *v1 : 1; c < *c2 || v <= *v2; ++v) {
      const auto text = verseText(file, c, v);
      if (!text) break;
      lines.push_back(std::to_string(v) + "  " + *text);
    }
  }
  return lines;
}

}  // namespace tessaly::plain
