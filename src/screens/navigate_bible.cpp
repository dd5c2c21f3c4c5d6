#include "screens/navigate_bible.h"

#include "base/diagnostics.h"
#include "base/screen_registry.h"
#include "base/screen_transitions.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/bible_pickers.h"
#include "ui/buttons.h"

namespace tessaly {

namespace {

float f(double v) { return static_cast<float>(v); }

constexpr int kColumns = 6, kRows = 11;

void addBookTile(rt::Group& group, int book, double gridTop) {
  auto& display = rt::app().display();
  const int column = (book - 1) % kColumns + 1, row = (book - 1) / kColumns + 1;
  const double width = V.W / kColumns - 3, height = 0.95 * V.H / kRows - V.H03;
  const double x = 1 + (column - 1) * (width + 3);
  const double y = gridTop + V.H01 + (row - 1) * (height + 0.015 * V.H);
  auto tile = display.newRoundedRect(&group, f(x), f(y), f(width), f(height), f(0.2 * height));
  tile->name = "book" + std::to_string(book);
  const bool oldTestament = book <= 39;
  tile->fill = oldTestament ? rt::Paint::linear({0, 0, 0.6f, 1}, {0, 0, 0.2f, 1})
                            : rt::Paint::linear({0, 0.6f, 0.6f, 1}, {0, 0.2f, 0.2f, 1});
  tile->strokeColor = {0.1f, 0.4f, 1, 1};
  tile->strokeWidth = 1;
  const auto& names = V.bookNamesAndAbbrevs[static_cast<std::size_t>(book)];
  auto abbreviation = display.newText(&group, names.size() > 1 ? names[1] : "", f(x + width / 2), f(y + 0.1 * height),
                                      {V.fonts[3], f(0.6 * V.mainFontSize)});
  abbreviation->anchorX = 0.5f;
  abbreviation->fill = rt::Paint::solid(1, 1, 1);
  auto full = display.newText(&group, V.bookNames[static_cast<std::size_t>(book)], f(x + width / 2),
                              abbreviation->y + abbreviation->boxSize().y, {V.fonts[2], f(0.24 * V.mainFontSize)});
  full->anchorX = 0.5f;
  full->fill = rt::Paint::solid(1, 1, 1);
  // The longest names ("Song of Solomon", "1 Thessalonians") would run past a narrow tile.
  const float room = f(0.94 * width);
  if (full->boxSize().x > room) full->setSize(full->style().size * room / full->boxSize().x);
  fw_buttonTouch(
      tile,
      [book](const rt::TouchEvent& e) {
        if (e.phase != rt::TouchPhase::Ended || !takeFirstTap(V.chosenBook, book)) return;
        goToScreen("chooseChapter", 1, {std::to_string(book)});
      },
      tile->name);
}

}  // namespace

void navigateBibleScreen() {
  zprint('T', "navigateBibleScreen");
  rt::trace("screen", "navigateBibleScreen");
  V.chosenBook = 0;
  V.G_navigateBible.remove();
  auto group = newPickerFrame("G_navigateBible", "navigateBibleScreen");
  V.G_navigateBible = group;
  auto& display = rt::app().display();
  auto header =
      display.newText(group.get(), "Choose Any Book", f(V.MW - V.W02), f(V.notchAddY), {V.fonts[3], f(V.mainFontSize)});
  header->name = "pickerHeading";
  header->anchorX = 0.5f;
  header->fill = rt::Paint::solid(1, 1, 1);
  const double gridTop = V.notchAddY + V.mainFontSize + V.H03;
  for (int book = 1; book <= 66; ++book) addBookTile(*group, book, gridTop);
  V.close_D.lock()->toFront();
  groupsOutReplacedBy("navigateBibleScreen");
  groupsIn(1, {{1, "G_navigateBible", V.G_navigateBible}});
#include "runtime/core/trace.h"
}

}  // namespace tessaly
