/*
 * Builds a grid with a tile for each of the 66 books and opens the chapter picker for the one
 * tapped. The screen function clears the last choice, replaces the old group, and adds the tiles
 * before bringing the group in. A tile's touch handler passes the book number on to the next
 * screen as text.
 */
#include "screens/navigate_bible.h"

#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/bible_pickers.h"
#include "screens/screens_state.h"
#include "state/bible_tables.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// 6 times 11 is exactly the 66 books.
constexpr int kColumns = 6, kRows = 11;

void addBookTile(rt::Group& group, int book, double gridTop) {
  auto& display = rt::app().display();
  // Counts from 1 along the rows: book 8 gives column 7 % 6 + 1 = 2 and row 7 / 6 + 1 = 2; book 66
  // gives column 6, row 11.
  const int column = (book - 1) % kColumns + 1, row = (book - 1) / kColumns + 1;
  const double width = layoutUnits.W / kColumns - 3, height = 0.95 * layoutUnits.H / kRows - layoutUnits.H03;
  const double x = 1 + (column - 1) * (width + 3);
  const double y = gridTop + layoutUnits.H01 + (row - 1) * (height + 0.015 * layoutUnits.H);
  auto tile = display.newRoundedRect(&group, f(x), f(y), f(width), f(height), f(0.2 * height));
  tile->name = "book" + std::to_string(book);
  const bool oldTestament = book <= 39;
  tile->fill = oldTestament ? rt::Paint::linear({0, 0, 0.6f, 1}, {0, 0, 0.2f, 1})
                            : rt::Paint::linear({0, 0.6f, 0.6f, 1}, {0, 0.2f, 0.2f, 1});
  tile->strokeColor = {0.1f, 0.4f, 1, 1};
  tile->strokeWidth = 1;
  // Both name tables are indexed by the book number itself, so entry 0 is not used here.
  const auto& names = bibleTables.bookNamesAndAbbrevs[static_cast<std::size_t>(book)];
  auto abbreviation = display.newText(&group, names.size() > 1 ? names[1] : "", f(x + width / 2), f(y + 0.1 * height),
                                      {layoutUnits.fonts[3], f(0.6 * layoutUnits.mainFontSize)});
  abbreviation->anchorX = 0.5f;
  abbreviation->fill = rt::Paint::solid(1, 1, 1);
  // Placed under the measured bottom of the abbreviation, so it follows any change of that font
  // size.
  auto full = display.newText(&group, bibleTables.bookNames[static_cast<std::size_t>(book)], f(x + width / 2),
                              abbreviation->y + abbreviation->boxSize().y,
                              {layoutUnits.fonts[2], f(0.24 * layoutUnits.mainFontSize)});
  full->anchorX = 0.5f;
  full->fill = rt::Paint::solid(1, 1, 1);
  // The longest names ("Song of Solomon", "1 Thessalonians") would run past a narrow tile.
  const float room = f(0.94 * width);
  // Scales the size by room over width: a name 120 wide with room for 90 gets three quarters of
  // its size.
  if (full->boxSize().x > room) full->setSize(full->style().size * room / full->boxSize().x);
  fw_buttonTouch(
      tile,
      [book](const rt::TouchEvent& e) {
        // Acts when the finger lifts; takeFirstTap checks the tap against the shared chosenBook,
        // so that one showing opens one chapter screen.
        if (e.phase != rt::TouchPhase::Ended || !takeFirstTap(screensState.chosenBook, book)) return;
        goToScreen("chooseChapter", 1, {std::to_string(book)});
      },
      tile->name);
}

}  // namespace

void navigateBibleScreen() {
  zprint('T', "navigateBibleScreen");
  rt::trace("screen", "navigateBibleScreen");
  // Cleared before the tiles exist, so a choice left from an earlier visit does not count against
  // the first tap.
  screensState.chosenBook = 0;
  screenGroups.G_navigateBible.remove();
  auto group = newPickerFrame("G_navigateBible", "navigateBibleScreen");
  screenGroups.G_navigateBible = group;
  auto& display = rt::app().display();
  auto header = display.newText(group.get(), "Choose Any Book", f(layoutUnits.MW - layoutUnits.W02),
                                f(uiState.notchAddY), {layoutUnits.fonts[3], f(layoutUnits.mainFontSize)});
  header->name = "pickerHeading";
  header->anchorX = 0.5f;
  header->fill = rt::Paint::solid(1, 1, 1);
  const double gridTop = uiState.notchAddY + layoutUnits.mainFontSize + layoutUnits.H03;
  for (int book = 1; book <= 66; ++book) addBookTile(*group, book, gridTop);
  uiState.close_D.lock()->toFront();
  groupsOutReplacedBy("navigateBibleScreen");
  groupsIn(1, {{1, "G_navigateBible", screenGroups.G_navigateBible}});
#include "runtime/core/trace.h"
}

}  // namespace tessaly
