// Developer tools of the Bible text: look up a verse, check a translation, print the verses table.
#include <iostream>
#include <string>

#include "app/dev/dev_commands.h"
#include "bible/bible_dev_tools.h"
#include "bible/verse_lookup.h"
#include "state/gamer_record.h"

namespace tessaly::dev {
namespace {

// The options sit in a shared_ptr because the command keeps references to their fields and the
// returned action reads them after this function has ended. The action's copy of the pointer keeps
// them alive.
Run defineVerse(CLI::App& command) {
  struct Options {
    int book = 0;
    std::string reference, translation;
    Folders folders;
  };
  auto o = std::make_shared<Options>();
  // Both checks run while the command line is parsed, so the action never sees the initial 0 or a
  // book above 66.
  command.add_option("BOOK", o->book, "Book number, 1 (Genesis) to 66 (Revelation)")
      ->required()
      ->check(CLI::Range(1, 66));
  command.add_option("REF", o->reference, "Chapter and verses, as the game writes them: 3:16 or 1:1-4")->required();
  command.add_option("--translation", o->translation, "The translation (default: the game's)")->type_name("T");
  addFolderOptions(command, o->folders);
  return [o] {
    const auto runtime = openRuntime(o->folders);
    // An empty string means that the option was not given, and G keeps its own translation. The
    // override has to follow openRuntime, which sets up G afresh.
    if (!o->translation.empty()) G.translation = o->translation;
    for (const std::string& line : loadAndGetBibleVerses(o->book, o->reference)) std::cout << line << "\n";
    return 0;
  };
}

Run defineCheckTranslation(CLI::App& command) {
  struct Options {
    std::string translation;
    Folders folders;
  };
  auto o = std::make_shared<Options>();
  command.add_option("T", o->translation, "The translation to check, e.g. KJV")->required();
  addFolderOptions(command, o->folders);
  return [o] {
    const auto runtime = openRuntime(o->folders);
    const int errors = testTranslation(o->translation, [](const std::string& line) { std::cout << line << "\n"; });
    // The count is reduced to 0 or 1 because an exit status keeps only its low eight bits on
    // Linux: 256 errors returned as they are would read as success.
    return errors == 0 ? 0 : 1;
  };
}

Run defineVersesTable(CLI::App& command) {
  auto folders = std::make_shared<Folders>();
  addFolderOptions(command, *folders);
  return [folders] {
    // Held in a local although it is not used by name: a discarded result would destroy the
    // runtime before the table is made.
    const auto runtime = openRuntime(*folders);
    std::cout << createEndOfChapterTextForSourceCodeVequals();
    return 0;
  };
}

const Registrar verseCommand({"verse", "Print the verses of a reference", defineVerse});
const Registrar checkCommand({"check-translation", "Check every verse of a translation", defineCheckTranslation});
const Registrar tableCommand({"verses-table", "Print the verses-per-chapter table as source code", defineVersesTable});

}  // namespace
}  // namespace tessaly::dev
