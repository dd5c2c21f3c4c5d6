/*
 * Builds the verse picker for the book and chapter held in screensState, in pages of at most 150
 * tiles, and carries the chosen verse into the gamer record. The first page slides in as a new
 * screen; turning the page rebuilds the group in place without a transition. A tile's first tap
 * sets chosenVerse and goes straight on to the match screen.
 */
#include "screens/choose_verse.h"

#include <algorithm>

#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "bible/verse_lookup.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/bible_pickers.h"
#include "screens/screens_state.h"
#include "state/bible_tables.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// Declared ahead because the page and its bar call each other: the page adds the bar, and a
// release on the bar builds the other page.
void buildVersePage(int firstVerse, bool slideIn);

// The grid offers 150 tiles; the verses past them are on a second page, reached by a bar
// under the grid, so that every verse of the longest chapter can be chosen.
void addPageBar(rt::Group& group, double gridTop, int firstVerse, int verses) {
  // There are just two pages, so the first verse tells which one is up, and the bar leads to the
  // other.
  const bool toSecond = firstVerse == 1;
  const std::string label = toSecond ? "Verses " + std::to_string(kPickerCells + 1) + " - " + std::to_string(verses)
                                     : "Verses 1 - " + std::to_string(kPickerCells);
  auto& display = rt::app().display();
  // Tiles take 0.8 H below gridTop, so the bar starts 0.01 H under the grid's last row.
  const float height = f(0.055 * layoutUnits.H), y = f(gridTop + 0.8 * layoutUnits.H + 0.01 * layoutUnits.H);
  auto bar = display.newRoundedRect(&group, f(layoutUnits.W05), y, f(0.9 * layoutUnits.W), height, 0.3f * height);
  bar->name = "versePageBar";
  bar->fill = rt::Paint::linear({0, 0.6f, 0.6f, 1}, {0, 0.2f, 0.2f, 1});
  bar->strokeColor = {0.1f, 0.4f, 1, 1};
  bar->strokeWidth = f(0.003 * layoutUnits.H);
  auto text = display.newText(&group, label, f(layoutUnits.MW), y + height / 2, {layoutUnits.fonts[2], 0.6f * height});
  text->anchorX = text->anchorY = 0.5f;
  text->fill = rt::Paint::solid(1, 1, 1);
  const int target = toSecond ? kPickerCells + 1 : 1;
  fw_buttonTouch(
      bar,
      [target](const rt::TouchEvent& e) {
        // Once a verse is chosen the match screen is on its way; building a page now would reset
        // chosenVerse to 0 and lose the choice.
        if (e.phase != rt::TouchPhase::Ended || screensState.chosenVerse != 0) return;
        buildVersePage(target, false);
      },
      bar->name);
}

// firstVerse is 1 or 151. The old group is removed and everything is made anew, including the
// tiles' stars and the close button.
void buildVersePage(int firstVerse, bool slideIn) {
  const int book = screensState.chosenBook, chapter = screensState.chosenChapter;
  screensState.chosenVerse = 0;
  screensState.versePickerFirstVerse = firstVerse;
  screenGroups.G_navigateVerse.remove();
  auto group = newPickerFrame("G_navigateVerse", "chooseVerse");
  screenGroups.G_navigateVerse = group;
  // newPickerFrame leaves the group a screen height down for sliding in; a turned page has no
  // transition to raise it, so it is put in place here.
  if (!slideIn) group->y = 0;
  screensState.chapterNumber = chapter;
  const std::string subtitle =
      bibleTables.bookNames[static_cast<std::size_t>(book)] + " " + std::to_string(screensState.chapterNumber);
  const double gridTop = addPickerHeading(*group, "Choose Any Verse", subtitle);
  const int verses = howManyVerses(book, chapter);
  // For 176 verses the first page ends at min(176, 150) = 150 and the second at min(176, 300) =
  // 176. The second page then holds 26 tiles and gets the 6 x 9 grid.
  const int lastOnPage = std::min(verses, firstVerse + kPickerCells - 1);
  const PickerGrid grid = pickerGridFor(lastOnPage - firstVerse + 1);
  screensState.chooserLeftRight = grid.columns;
  screensState.chooserUpDown = grid.rows;
  for (int verse = firstVerse; verse <= lastOnPage; ++verse) {
    // Cells count from 0 on each page, so verse 151 stands in column 1, row 1 of the second page
    // while still showing its own number.
    const int cell = verse - firstVerse;
    addNumberTile(*group, grid, gridTop, cell % grid.columns + 1, cell / grid.columns + 1, verse,
                  P.contains(book, chapter, verse), [verse] {
                    if (takeFirstTap(screensState.chosenVerse, verse)) goGetVerseAndGotoMatchScreen();
                  });
  }
  if (verses > kPickerCells) addPageBar(*group, gridTop, firstVerse, verses);
  // Raised last, because the tiles and the page bar were added after the close button.
  uiState.close_D.lock()->toFront();
  if (slideIn) {
    groupsOutReplacedBy("chooseVerse");
    groupsIn(1, {{1, "G_navigateVerse", screenGroups.G_navigateVerse}});
  }
}

}  // namespace

void chooseVerse() {
  zprint('T', "chooseVerse ", screensState.chosenBook, ":", screensState.chosenChapter);
  rt::trace("screen", "chooseVerse " + std::to_string(screensState.chosenBook) + ":" +
                          std::to_string(screensState.chosenChapter));
  // Needs a book and a chapter already chosen; the page build indexes the book names with the
  // number, so a bad one must not get that far.
  if (screensState.chosenBook < 1 || screensState.chosenBook > 66 || screensState.chosenChapter < 1) return;
  buildVersePage(1, true);
}

void goGetVerseAndGotoMatchScreen() {
  zprint('T', "goGetVerseAndGotoMatchScreen ", screensState.chosenBook, ":", screensState.chosenChapter, ":",
         screensState.chosenVerse);
  // The match screen is requested only after all three parts of the position are set, so it cannot
  // start on a mix of the old and new verse.
  G.bookNumber = screensState.chosenBook;
  G.chapter = screensState.chosenChapter;
  G.verse = screensState.chosenVerse;
  // The book and chapter pickers are dropped here directly; the verse picker's group is not
  // touched by this function.
  screenGroups.G_navigateBible.remove();
  screenGroups.G_navigateChapter.remove();
  goToScreen("matchScreen", 10);
}

}  // namespace tessaly
