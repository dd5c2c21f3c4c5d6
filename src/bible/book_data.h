#pragma once
// The 66 books in canonical order with the King James versification, as plain data with no
// dependencies: the game's tables (book_tables.h) and the build-time Bible export tool both
// read it, so the shipped files and the game always agree on every chapter and verse.
#include <string>
#include <string_view>

namespace tessaly {

inline constexpr int kBooksInBible = 66;
inline constexpr int kOldTestamentBooks = 39;

// Books are counted from 1. Out-of-range books or chapters give "" or 0.
std::string_view bookDisplayName(int book);
// The display name with its spaces removed ("Song of Solomon" gives SongofSolomon).
std::string bookFileStem(int book);
int chaptersInBook(int book);
int versesInChapter(int book, int chapter);

}  // namespace tessaly
