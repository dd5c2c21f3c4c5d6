/*
 * Builds the chapter picker for one book, replacing an earlier one, and slides it in. The book
 * and, after a tap, the chapter are kept in screensState, where the verse picker reads them. A tap
 * on a tile passes through takeFirstTap and then asks for the "chooseVerse" screen.
 */
#include "screens/choose_chapter.h"

#include "base/diagnostics.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "bible/verse_lookup.h"
#include "runtime/core/trace.h"
#include "screens/bible_pickers.h"
#include "screens/screens_state.h"
#include "state/bible_tables.h"
#include "state/progress_list.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// A chapter without a known verse count is never complete; without this test the loop would not
// run and the chapter would earn a star for nothing. One missing verse is enough to end the
// search.
bool chapterCompleted(int book, int chapter, int verses) {
  if (verses < 1) return false;
  for (int verse = 1; verse <= verses; ++verse) {
    if (!P.contains(book, chapter, verse)) return false;
  }
  return true;
}

}  // namespace

void chooseChapter(int bookNumber) {
  zprint('T', "chooseChapter ", bookNumber);
  rt::trace("screen", "chooseChapter " + std::to_string(bookNumber));
  // Both tables below are indexed by the book number itself, so anything outside 1 to 66 must stop
  // here.
  if (bookNumber < 1 || bookNumber > 66) return;
  screensState.chosenBook = bookNumber;
  // Reopens the choice: takeFirstTap refuses every tap while this is not 0.
  screensState.chosenChapter = 0;
  screenGroups.G_navigateChapter.remove();
  auto group = newPickerFrame("G_navigateChapter", "chooseChapter");
  screenGroups.G_navigateChapter = group;
  const double gridTop =
      addPickerHeading(*group, "Choose Any Chapter", bibleTables.bookNames[static_cast<std::size_t>(bookNumber)]);
  const int chapters = bibleTables.numberOfBookChapters[static_cast<std::size_t>(bookNumber)];
  const PickerGrid grid = pickerGridFor(chapters);
  screensState.chooserLeftRight = grid.columns;
  screensState.chooserUpDown = grid.rows;
  // Every chapter's count from one reading of the book's file.
  const std::vector<int> verses = howManyVersesInEachChapter(bookNumber, chapters);
  for (int chapter = 1; chapter <= chapters && chapter <= kPickerCells; ++chapter) {
    // Chapters fill the grid row by row. With 6 columns, chapter 8 gives 7 % 6 + 1 = column 2 and
    // 7 / 6 + 1 = row 2.
    const int column = (chapter - 1) % grid.columns + 1, row = (chapter - 1) / grid.columns + 1;
    const bool star = chapterCompleted(bookNumber, chapter, verses[static_cast<std::size_t>(chapter)]);
    addNumberTile(*group, grid, gridTop, column, row, chapter, star, [chapter] {
      if (!takeFirstTap(screensState.chosenChapter, chapter)) return;
      goToScreen("chooseVerse", 1, {std::to_string(screensState.chosenBook), std::to_string(chapter)});
    });
  }
  // newPickerFrame made the close button before the heading and tiles, which would otherwise lie
  // over it.
  uiState.close_D.lock()->toFront();
  groupsOutReplacedBy("chooseChapter");
  groupsIn(1, {{1, "G_navigateChapter", screenGroups.G_navigateChapter}});
}

}  // namespace tessaly
