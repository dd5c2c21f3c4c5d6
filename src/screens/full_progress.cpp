/*
 * Draws the player's completed verses as an overall meter and one bar for each of 66 books, in two
 * columns. fullProgressScreen stores an invisible group, adds the continue button and then the
 * content, because the rows are fitted above that button. The former groups then go out, and half
 * a transition time later the view comes in if it is still the current one. The counts are read
 * from shared state while drawing, so a view already built does not follow later changes.
 */
#include "screens/full_progress.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <string>

#include "audio/audio_state.h"
#include "base/base_state.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_transitions.h"
#include "match/continue_button.h"
#include "match/learning_aids.h"
#include "match/match_state.h"
#include "runtime/core/trace.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/progress_header.h"
#include "state/bible_tables.h"
#include "state/book_counters.h"
#include "state/progress_list.h"
#include "state/verse_reviews.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

// Two columns of 33 rows hold books 1 to 66: row 1 shows books 1 and 34, row 33 shows 33 and 66.
// Book 39, the last with the darker grey, stands in row 6 on the right.
constexpr int kRows = 33, kLastOldTestamentBook = 39;

// Sums the verses of the book's chapters. A book past the end of the table gives 0, which leaves
// its bar without green; `book` must not be negative.
int bookTotal(int book) {
  if (book >= static_cast<int>(bibleTables.versesInBookChapters.size())) return 0;
  int total = 0;
  for (int verses : bibleTables.versesInBookChapters[static_cast<std::size_t>(book)]) total += verses;
  return total;
}

void overallMeter(rt::Group& view, float titleTop) {
  auto& display = rt::app().display();
  const double percent = completedPercent(P.size());
  const float x = f(layoutUnits.MW + layoutUnits.W01), y = titleTop + f(layoutUnits.H01),
              full = f(0.48 * layoutUnits.W), height = f(layoutUnits.H02);
  if (percent > 0) {
    auto bar = display.newRect(&view, x, y, f(full * percent / 100), height);
    bar->name = "overallBar";
    bar->fill = rt::Paint::solid(0, 1, 0);
  }
  // Added after the green bar so that its stroke lies on top; the nearly clear fill lets the green
  // show through.
  auto outline = display.newRect(&view, x, y, full, height);
  outline->name = "overallOutline";
  outline->fill = rt::Paint::solid(1, 1, 1, 0.01f);
  outline->strokeColor = {1, 1, 1, 1};
  outline->strokeWidth = std::max(1.0f, f(layoutUnits.H003));
  auto count =
      display.newText(&view, completedVersesText(P.size()), f(0.75 * layoutUnits.W), y + height + f(layoutUnits.H005),
                      {layoutUnits.fonts[4], f(0.45 * layoutUnits.mainFontSize)});
  count->name = "overallCount";
  count->anchorX = 0.5f;
  count->fill = rt::Paint::solid(1, 1, 0);
}

// Per book, its completed verses that the review record holds as missed.
using MissedPerBook = std::array<int, kBooks + 1>;

MissedPerBook missedCompletedVerses() {
  MissedPerBook missed{};
  const VerseReviews reviews = loadVerseReviews();
  for (const VerseRecord& r : reviews.records()) {
    // Slots are indexed by the book number itself, hence the spare slot 0. Records of verses not
    // in P are passed over, as the share is taken of completed verses alone.
    if (P.contains(r.verse.book, r.verse.chapter, r.verse.verse)) ++missed[static_cast<std::size_t>(r.verse.book)];
  }
  return missed;
}

// With the learning aids on: the share of the book's completed verses filled without a miss.
void showMastery(rt::Group& view, int done, int missed, float right, float y, float size) {
  // `done` divides below, so it must be above 0, which bookBar checks. More misses than `done`
  // count as no clean verse. Rounding down keeps 100% for a book without a miss: 1 missed of 200
  // is 99.5 and shows 99%.
  const int clean = std::max(0, done - missed);
  const std::string share = std::to_string(static_cast<int>(std::floor(100.0 * clean / done))) + "%";
  auto text = rt::app().display().newText(&view, share, right, y, {layoutUnits.fonts[2], std::floor(0.8f * size)});
  text->name = "bookMastery";
  text->anchorX = 1;
  text->fill = rt::Paint::solid(1, 1, 0);
}

void bookBar(rt::Group& view, int book, float left, float y, float r, float nameSize, float outlineWidth,
             const MissedPerBook* missed) {
  auto& display = rt::app().display();
  const float width = f(layoutUnits.MW - layoutUnits.W01);
  auto background = display.newRect(&view, left, y, width, r);
  background->name = "bookBackground";
  const float grey = book <= kLastOldTestamentBook ? 0.25f : 0.5f;
  background->fill = rt::Paint::solid(grey, grey, grey, 0.5f);
  background->strokeColor = {0, 0, 0, 1};
  background->strokeWidth = outlineWidth;
  const int total = bookTotal(book);
  // The cap keeps the green within the bar's length and also makes `done` 0 when the total is 0.
  const int done = std::min(C[book], total);
  if (done > 0 && total > 0) {
    // W02 is added on top of the share so that a single verse is already visible. A half-finished
    // book gets half of MW - W03, rounded down, plus W02.
    const double green = std::floor((layoutUnits.MW - layoutUnits.W03) * done / total) + layoutUnits.W02;
    auto bar = display.newRect(&view, left, y, f(green), r);
    bar->name = "bookDone";
    bar->fill = rt::Paint::solid(0, 0.6f, 0);
    bar->strokeColor = {0.5f, 0.5f, 0.5f, 1};
    bar->strokeWidth = outlineWidth;
  }
  const std::string name = book < static_cast<int>(bibleTables.bookNames.size())
                               ? bibleTables.bookNames[static_cast<std::size_t>(book)]
                               : "";
  auto text = display.newText(&view, name, left + f(0.25 * layoutUnits.W), y, {layoutUnits.fonts[2], nameSize});
  text->name = "bookName";
  text->anchorX = 0.5f;
  if (missed && done > 0) {
    showMastery(view, done, (*missed)[static_cast<std::size_t>(book)], left + width - f(layoutUnits.W01), y + 0.1f * r,
                nameSize);
  }
}

// The continue button's ring reaches above its picture (the Bible button beside it is as
// large): the rows end above the ring, measured untilted about its centre.
float roundButtonsTop() {
  // Tries the ring, then the button picture, then a fixed height, so the continue button must be
  // in place before this is asked.
  if (const auto* ring = static_cast<const rt::Image*>(matchState.continueCircles_D.get())) {
    const rt::Bounds b = ring->contentBounds();
    // Turned by t and scaled by s, a and b are s cos t and s sin t up to sign, so their hypotenuse
    // is s at any tilt. A ring 100 high at scale 0.5, centred at 900, gives 900 - 25 = 875.
    const float scale = std::hypot(ring->screenTransform().a, ring->screenTransform().b);
    return (b.yMin + b.yMax) / 2 - ring->height * scale / 2;
  }
  if (const auto* button = uiState.continue_B.get()) return button->contentBounds().yMin;
  return f(layoutUnits.H90);
}

}  // namespace

void buildFullProgressContent(rt::Group& view, float top, float bottom) {
  auto& display = rt::app().display();
  auto title = display.newText(&view, "Progress", f(0.25 * layoutUnits.W), top,
                               {layoutUnits.fonts[3], f(layoutUnits.mainFontSize)});
  title->name = "progressTitle";
  title->anchorX = 0.5f;
  // On a screen taller than 16:9 the font outgrows the left half, where the title stands
  // beside the meter: it is set smaller until it fits there.
  const float room = f(0.5 * layoutUnits.W - 2 * layoutUnits.W01);
  if (const float width = title->boxSize().x; width > room) {
    // Scales the size by the overshoot: size 40 at width 250 in a room of 200 becomes 32. The row
    // area below is measured after this, so it starts under the title as finally set.
    title->setSize(std::floor(f(layoutUnits.mainFontSize) * room / width));
  }
  title->fill = rt::Paint::solid(1, 1, 0);
  audioState.progressTitle_D = title;
  overallMeter(view, top);

  const float areaTop = top + title->boxSize().y + f(layoutUnits.H01);
  const float areaBottom = bottom - f(layoutUnits.H02);
  // The rows share the area exactly: the last one's outline ends at its bottom.
  const float r = (areaBottom - areaTop) / kRows;
  const float nameSize = std::floor(0.9f * r);
  const float outlineWidth = 0.05f * r + 1;
  // Read once for all the bars, and not at all with the aids off; bookBar then gets a null pointer
  // and leaves the share out.
  const std::optional<MissedPerBook> missed =
      learningAidsOn() ? std::optional<MissedPerBook>(missedCompletedVerses()) : std::nullopt;
  const MissedPerBook* mastery = missed ? &*missed : nullptr;
  for (int row = 1; row <= kRows; ++row) {
    // With an area of 660, r is 20 and the outline 2: the last row runs from 639 to 659, and the
    // outer half of its outline ends at 660.
    const float y = areaTop + static_cast<float>(row - 1) * r - outlineWidth / 2;
    bookBar(view, row, 0, y, r, nameSize, outlineWidth, mastery);
    bookBar(view, row + kRows, f(layoutUnits.MW + layoutUnits.W01), y, r, nameSize, outlineWidth, mastery);
  }
}

void fullProgressScreen() {
  zprint('T', "fullProgressScreen");
  rt::trace("screen", "fullProgressScreen");
  screenGroups.G_progress.remove();
  screenGroups.G_fullProgress.remove();
  auto view = rt::app().display().newGroup();
  view->name = "G_fullProgress";
  view->alpha = 0;
  screenGroups.G_fullProgress = view;
  // Has to precede the content, whose lower limit roundButtonsTop measures on this button.
  displayAndManageContinueButton("fullProgressScreen", screenGroups.G_fullProgress);
  buildFullProgressContent(*view, f(progressTop()), roundButtonsTop());
  if (auto* group = matchState.G_continue.get()) group->toFront();
  groupsOutReplacedBy("fullProgressScreen");
  // By now the view may be gone, replaced by a newer one or moved away from y 0; it then stays
  // hidden and gets no close button.
  go2(Step{0.5 * baseState.transitionTime, "full progress in", [built = GroupRef(view)] {
             auto* group = built.get();
             if (!group || group != screenGroups.G_fullProgress.get() || group->y != 0) return;
             showCloseButton("fullProgressScreen", *group);
             groupsIn(1, {{0, "G_fullProgress", screenGroups.G_fullProgress}});
           }});
}

}  // namespace tessaly
