#pragma once
// Developer tools over the Bible text; the game never starts them (tessaly-dev does).
#include <functional>
#include <string>

namespace tessaly {

// Receives every line a tool logs, for a caller that shows them.
using DevReport = std::function<void(const std::string& line)>;

// Loads every verse of the tables in `translation` (which becomes G.translation); a chapter
// with a missing verse counts one error. Ends with "TEST COMPLETED - n ERRORS FOUND".
// Returns the number of errors.
int testTranslation(const std::string& translation, const DevReport& report = {});

// Counts the verses of every chapter in the KJV files (G.translation becomes "KJV") and
// returns the verses-per-chapter table as text, one line per book.
std::string createEndOfChapterTextForSourceCodeVequals(const DevReport& report = {});

}  // namespace tessaly
