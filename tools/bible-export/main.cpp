// Writes the game's Bible text files (one per book and translation) from Debian's SWORD
// modules into the resources folder given as the one argument:
//   bibles/ENG_<code>/<two-digit book>-<file stem>.ENG_<code>.txt
// Each verse is its marker {chapter:verse}, its plain text and a line feed. The build fails
// when a text would break that form or a KJV verse would be missing.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>

#include "bible/book_data.h"
#include "source_bible.h"

namespace {

using bible_export::VerseRef;

// Takes the translations from shippedTranslations() one after another: readTranslation hands back
// a map of verse texts, then each book is checked verse by verse, built up in memory and written
// in one go. The loops run over the game's own tables and not over the map, so the files follow
// the game's layout. Nothing is repaired here: a text that faultOf objects to ends the run with
// exit code 1 and a message that names the verse.
std::string bookFileName(int book, const std::string& code) {
  char number[8];
  std::snprintf(number, sizeof number, "%02d", book);
  return std::string(number) + "-" + tessaly::bookFileStem(book) + ".ENG_" + code + ".txt";
}

bool validUtf8(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size()) {
    const auto c = static_cast<unsigned char>(s[i]);
    // The top bits of the lead byte give the length: 0xE2, the first byte of a curly quote, shifts
    // to 0xE and so needs 3 bytes. A continuation byte in lead position, such as 0x80, fits no
    // pattern and gives 0, which is rejected.
    const std::size_t n = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 0;
    if (n == 0 || i + n > s.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
    }
    i += n;
  }
  return true;
}

// What the file form and the game's verse layout need of a verse's text.
std::string faultOf(std::string_view text) {
  if (text.empty()) return "empty";
  if (text.front() == ' ' || text.back() == ' ') return "space at an end";
  if (text.find("  ") != std::string_view::npos) return "double space";
  for (char c : text) {
    // The cast matters where char is signed: the bytes of a multi-byte character would be negative
    // there and count as below 0x20.
    if (static_cast<unsigned char>(c) < 0x20) return "control character";
  }
  for (std::string_view mark : {"{", "}", "<", ">", "\\", "\u00B6", "&"}) {
    if (text.find(mark) != std::string_view::npos) return "markup character " + std::string(mark);
  }
  if (!validUtf8(text)) return "not UTF-8";
  return "";
}

bool writeFile(const std::filesystem::path& path, const std::string& contents) {
  // Written beside the target and renamed only after a good flush, so a failed write leaves an
  // earlier file under the final name as it was.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << contents;
    // A stream that could not be opened fails here as well. The block ends before the rename so
    // that the file is closed by then.
    if (!out.flush()) return false;
  }
  std::error_code ec;
  std::filesystem::rename(temp, path, ec);
  return !ec;
}

int exportTranslation(const bible_export::Translation& translation, const std::filesystem::path& resources) {
  bible_export::Report report;
  std::string error;
  const auto verses = bible_export::readTranslation(translation, report, error);
  if (!error.empty()) {
    std::cerr << "bible-export: " << translation.code << ": " << error << "\n";
    return 1;
  }
  const std::filesystem::path folder = resources / "bibles" / ("ENG_" + translation.code);
  std::error_code ec;
  std::filesystem::create_directories(folder, ec);

  for (int b = 1; b <= tessaly::kBooksInBible; ++b) {
    std::string contents;
    for (int c = 1; c <= tessaly::chaptersInBook(b); ++c) {
      for (int v = 1; v <= tessaly::versesInChapter(b, c); ++v) {
        // The key is there: an empty error means readTranslation went through the same tables and
        // stored every verse.
        const std::string& text = verses.at(VerseRef{b, c, v});
        const std::string fault = faultOf(text);
        if (!fault.empty()) {
          std::cerr << "bible-export: " << translation.code << " " << tessaly::bookDisplayName(b) << " " << c << ":"
                    << v << ": " << fault << ": " << text << "\n";
          return 1;
        }
        contents += "{" + std::to_string(c) + ":" + std::to_string(v) + "}" + text + "\n";
      }
    }
    const std::filesystem::path path = folder / bookFileName(b, translation.code);
    if (!writeFile(path, contents)) {
      std::cerr << "bible-export: cannot write " << path << "\n";
      return 1;
    }
  }

  std::cout << "ENG_" << translation.code << " from " << translation.module << ": " << tessaly::kBooksInBible
            << " books, " << report.verses << " verses; " << report.wordsSeparated
            << " words parted where a note stood, " << report.quotesSeparated << " where a quotation ended, "
            << report.marksDropped << " paragraph signs and format codes dropped\n";
  for (const std::string& note : report.notes) std::cout << "  " << note << "\n";
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::cerr << "usage: tessaly-bible-export RESOURCES_DIR\n";
    return 2;
  }
  const std::filesystem::path resources = argv[1];
  for (const auto& translation : bible_export::shippedTranslations()) {
    if (exportTranslation(translation, resources) != 0) return 1;
  }
  return 0;
}
