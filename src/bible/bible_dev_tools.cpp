/*
 * Checks and derives verse tables by asking loadAndGetBibleVerses for one verse at a time across
 * the books and chapters in bibleTables. The lookup reports a missing verse as text, so both tools
 * pass its lines through failed() to get a yes or no. Both set G.translation, which selects the
 * files read, and leave it changed on return.
 */
#include "bible/bible_dev_tools.h"

#include "base/diagnostics.h"
#include "bible/verse_lookup.h"
#include "state/bible_tables.h"
#include "state/gamer_record.h"

namespace tessaly {
namespace {

void log(const DevReport& report, const std::string& line) {
  zprint('a', line);
  if (report) report(line);
}

// No lines counts as a failure too, because the lookup gives none for a reference it cannot read.
// The match on "ERROR" is case-sensitive and works anywhere in a line.
bool failed(const std::vector<std::string>& lines) {
  if (lines.empty()) return true;
  for (const std::string& line : lines) {
    if (line.find("ERROR") != std::string::npos) return true;
  }
  return false;
}

std::string reference(int chapter, int verse) { return std::to_string(chapter) + ":" + std::to_string(verse); }

}  // namespace

int testTranslation(const std::string& translation, const DevReport& report) {
  G.translation = translation;
  int errors = 0;
  for (int book = 1; book < static_cast<int>(bibleTables.numberOfBookChapters.size()); ++book) {
    for (int chapter = 1; chapter <= bibleTables.numberOfBookChapters[book]; ++chapter) {
      for (int verse = 1; verse <= bibleTables.versesInBookChapters[book][chapter]; ++verse) {
        if (!failed(loadAndGetBibleVerses(book, reference(chapter, verse), true))) continue;
        log(report, "COULD NOT FIND Book:" + std::to_string(book) + ", " + reference(chapter, verse));
        ++errors;
        // Later gaps in the same chapter go unreported; the run continues with the next chapter.
        break;
      }
    }
  }
  log(report, "TEST COMPLETED - " + std::to_string(errors) + " ERRORS FOUND");
  return errors;
}

std::string createEndOfChapterTextForSourceCodeVequals(const DevReport& report) {
  G.translation = "KJV";
  std::string table = "V.versesInBookChapters={}\n";
  for (int book = 1; book < static_cast<int>(bibleTables.numberOfBookChapters.size()); ++book) {
    std::string counts;
    for (int chapter = 1; chapter <= bibleTables.numberOfBookChapters[book]; ++chapter) {
      // Probing starts at verse 2 and stops at the first miss: if 2 and 3 load and 4 does not,
      // last is 3.
      int last = 1;
      while (!failed(loadAndGetBibleVerses(book, reference(chapter, last + 1), true))) ++last;
      counts += (chapter > 1 ? "," : "") + std::to_string(last);
    }
    table += "V.versesInBookChapters[" + std::to_string(book) + "]={" + counts + "}\n";
    log(report, "Completed Book " + std::to_string(book));
  }
  zprint('a', table);
  return table;
}

}  // namespace tessaly
