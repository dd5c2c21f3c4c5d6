// Developer tools of the Bible text: look up a verse, check a translation, print the verses table.
#include <iostream>
#include <string>

#include "app/dev/dev_commands.h"
#include "bible/bible_dev_tools.h"
#include "bible/verse_lookup.h"
#include "state/gamer_record.h"

namespace tessaly::dev {
namespace {

const std::vector<std::string> kValued = {"--translation", "--resources", "--documents"};

std::optional<int> bookNumber(const std::string& text) {
  try {
    std::size_t used = 0;
    const int n = std::stoi(text, &used);
    if (used == text.size()) return n;
  } catch (const std::exception&) {
  }
  return std::nullopt;
}

int verse(const Args& args) {
  const Args words = positional(args, kValued);
  const std::optional<int> book = words.size() == 2 ? bookNumber(words[0]) : std::nullopt;
  if (!book) {
    std::cerr << "usage: tessaly-dev verse BOOK REF [--translation T]\n";
    return 2;
  }
  const auto runtime = openRuntime(args);
  if (auto translation = option(args, "--translation")) G.translation = *translation;
  for (const std::string& line : loadAndGetBibleVerses(*book, words[1])) std::cout << line << "\n";
  return 0;
}

int checkTranslation(const Args& args) {
  const Args words = positional(args, kValued);
  if (words.size() != 1) {
    std::cerr << "usage: tessaly-dev check-translation T\n";
    return 2;
  }
  const auto runtime = openRuntime(args);
  const int errors = testTranslation(words[0], [](const std::string& line) { std::cout << line << "\n"; });
  return errors == 0 ? 0 : 1;
}

int versesTable(const Args& args) {
  const auto runtime = openRuntime(args);
  std::cout << createEndOfChapterTextForSourceCodeVequals();
  return 0;
}

const Registrar verseCommand({"verse", "verse BOOK REF [--translation T]", verse});
const Registrar checkCommand({"check-translation", "check-translation T", checkTranslation});
const Registrar tableCommand({"verses-table", "verses-table", versesTable});

}  // namespace
}  // namespace tessaly::dev
