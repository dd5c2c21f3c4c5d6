#pragma once
// Reads one translation from its SWORD module and lays it out on the King James versification:
// every KJV verse gets a text, whatever the module's own versification.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace bible_export {

struct VerseRef {
  int book = 0;  // 1 … 66
  int chapter = 0;
  int verse = 0;
  auto operator<=>(const VerseRef&) const = default;
};

// Text that the module keeps under another reference than the KJV does: the source verse is cut
// before each piece's opening words, and each piece goes to its own KJV verse (the first piece
// stays at the source when its target is the source itself).
struct Move {
  VerseRef source;
  struct Piece {
    VerseRef target;
    std::string opening;  // the words the piece starts with ("" for the first piece)
  };
  std::vector<Piece> pieces;
};

struct Translation {
  std::string code;    // the game's slot: KJV, NASB
  std::string module;  // the SWORD module's name
  std::vector<Move> moves;
};

struct Report {
  int verses = 0;
  int wordsSeparated = 0;
  int quotesSeparated = 0;
  int marksDropped = 0;
  std::vector<std::string> notes;  // one line per verse not taken as it stands
};

// The KJV text and the World English Bible in the NASB slot.
std::vector<Translation> shippedTranslations();

// Every KJV verse of the translation, in order, or an error message in `error`.
std::map<VerseRef, std::string> readTranslation(const Translation& translation, Report& report, std::string& error);

}  // namespace bible_export
