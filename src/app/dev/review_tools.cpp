// The review schedule of a saved game: every missed verse, when it is due, and what the
// schedule holds of it.
#include <chrono>
#include <iomanip>
#include <iostream>
#include <sstream>
#include <string>

#include "app/dev/dev_commands.h"
#include "runtime/core/loop.h"
#include "state/verse_reviews.h"

namespace tessaly::dev {
namespace {

// `day` counts from 1970-01-01, which is day 0; day 31 gives "1970-02-01".
std::string dateOf(long long day) {
  const std::chrono::sys_days date{std::chrono::days{day}};
  const std::chrono::year_month_day ymd{date};
  std::ostringstream text;
  // Month and day are cast because the chrono types would print as a name or in their own format.
  // setw holds for one value only and is repeated, while the fill stays set.
  text << static_cast<int>(ymd.year()) << '-' << std::setw(2) << std::setfill('0') << static_cast<unsigned>(ymd.month())
       << '-' << std::setw(2) << static_cast<unsigned>(ymd.day());
  return text.str();
}

int reviewSchedule(const Folders& folders) {
  // loadVerseReviews takes no folder, so the runtime on the chosen documents must be open first
  // and stay alive.
  const auto runtime = openRuntime(folders);
  const VerseReviews reviews = loadVerseReviews();
  // Taken once from the runtime's clock, so the due count and the printed date speak of the same
  // day.
  const long long today = dayNumber(runtime->loop().wallClock());
  std::cout << reviews.records().size() << " missed verses, " << reviews.dueOn(today).size() << " due on "
            << dateOf(today) << "\n";
  // The heading's spacing repeats the setw widths below (12, 12, 8, 12, 7, 9, 8, 11); change both
  // together. setw pads but does not cut, so a longer verse text pushes its row to the right.
  std::cout << "verse       due         missed  last miss   clean  reviews  lapses  stability  difficulty\n";
  for (const VerseRecord& r : reviews.records()) {
    const ReviewState& s = r.schedule;
    std::cout << std::left << std::setw(12) << verseText(r.verse.book, r.verse.chapter, r.verse.verse) << std::setw(12)
              << dateOf(s.dueDay) << std::setw(8) << r.blanksMissed << std::setw(12) << dateOf(r.lastMissDay)
              << std::setw(7) << r.cleanPlays << std::setw(9) << s.reviews << std::setw(8) << s.lapses << std::fixed
              << std::setprecision(2) << std::setw(11) << s.stability << s.difficulty << "\n";
  }
  return 0;
}

Run defineReviewSchedule(CLI::App& command) {
  auto folders = std::make_shared<Folders>();
  // The documents folder is required: a fresh one would hold no saved reviews to print.
  addFolderOptions(command, *folders, true);
  return [folders] { return reviewSchedule(*folders); };
}

const Registrar registrar({"review-schedule", "Print the review schedule of the missed verses of a saved game",
                           defineReviewSchedule});

}  // namespace
}  // namespace tessaly::dev
