/*
 * Draws the ranking under its headings and keeps it up to date while the server's answer is on its
 * way. drawTable shows the fetched lists when no fetch is running; otherwise it shows the lists
 * last displayed, if there are any, with a spinner. watchFetch then looks every 250 ms, and when
 * the fetch is over it removes rows and spinner and calls drawTable again. Texts pass through
 * fitOnOneLine, so a long name cannot run into the next column.
 */
#include "screens/ranking_table.h"

#include <cmath>
#include <memory>

#include "base/diagnostics.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "identity/profile_photos.h"
#include "online/db_text.h"
#include "online/online_state.h"
#include "online/ranking_window.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

rt::Loop& loop() { return rt::app().loop(); }

constexpr std::size_t kLongestName = 48;  // characters; longer names are cut before measuring

bool fetchUnderWay() { return !onlineState.gettingRanking.empty(); }

// The order here must match the order of the members in RankingRows.
ScreensState::RankingRows currentLists() {
  return {onlineState.DB_rankList,     onlineState.DB_levelList,    onlineState.DB_accuracyList,
          onlineState.DB_nickNameList, onlineState.DB_locationList, onlineState.DB_facebook_IDlist};
}

// Byte offsets of the first `count` characters of a UTF-8 text.
std::size_t bytesOfCharacters(const std::string& text, std::size_t count) {
  std::size_t at = 0;
  for (std::size_t seen = 0; at < text.size() && seen < count; ++seen) {
    // Steps over one character: its first byte, then the continuation bytes, whose top two bits
    // are 10. The first 3 characters of "Zoë!" end at byte 4, so a cut there does not split the ë.
    ++at;
    while (at < text.size() && (static_cast<unsigned char>(text[at]) & 0xC0) == 0x80) ++at;
  }
  return at;
}

std::shared_ptr<rt::Text> newLine(rt::Group& group, const std::string& text, float x, float y, const std::string& font,
                                  float size, rt::Color colour) {
  auto line = rt::app().display().newText(&group, text, x, y, {font, size});
  line->fill = rt::Paint::solid(colour);
  return line;
}

struct TableFrame {
  float top = 0;  // the rule under the headings: the top of the first row
  float h = 0;    // row height
};

// The other lists are read at the same index as list.rank and must be at least as long. `current`
// is false for lists kept from an earlier display, which get neither the own-row mark nor
// pictures.
void drawRows(rt::Group& rows, const ScreensState::RankingRows& list, bool current, const TableFrame& frame) {
  auto& display = rt::app().display();
  const float h = frame.h;
  // The two sizes add up to the row height, so a name with its location beneath fills the row
  // exactly.
  const float big = f(0.6 * h), small = f(0.4 * h);
  const std::string& font = layoutUnits.fonts[4];
  const float nameX = f(0.555 * layoutUnits.W);
  const rt::TextStyle nameStyle{font, big};
  const rt::TextStyle placeStyle{font, small};
  float pairCentre = 0;
  for (std::size_t i = 0; i < list.rank.size(); ++i) {
    const float y = frame.top + static_cast<float>(i) * h;
    const bool own = current && list.rank[i] == G.rank.text();
    if (own) {
      auto mark = display.newRect(&rows, 0, y, f(layoutUnits.W), h);
      mark->name = "ownRow";
      mark->fill = rt::Paint::solid(1, 1, 1, 0.25f);
    }
    // Ranks of five digits or more are set at three quarters of the size; text that is not a
    // number counts as 0 and keeps the full size.
    const bool longRank = readNumber(list.rank[i]).value_or(0) > 9999;
    auto rank = newLine(rows, fitOnOneLine(list.rank[i], {font, longRank ? 0.75f * big : big}, f(0.17 * layoutUnits.W)),
                        f(layoutUnits.W02), y + f(0.1 * h), font, longRank ? 0.75f * big : big, {1, 1, 1, 1});
    rank->name = "rankCell";

    auto level = newLine(rows, fitOnOneLine(list.level[i], {font, big}, f(0.12 * layoutUnits.W)), 0, y + f(0.1 * h),
                         font, big, {1, 1, 1, 1});
    // Lowered by the difference in size to bring the feet of the two texts together: with h 50 the
    // sizes are 30 and 20, so by 10.
    auto accuracy = newLine(rows, fitOnOneLine("(" + list.accuracy[i] + "%)", {font, small}, f(0.2 * layoutUnits.W)), 0,
                            y + f(0.1 * h) + big - small, font, small, {1, 1, 1, 1});
    const float gap = f(layoutUnits.W01), pair = level->boxSize().x + gap + accuracy->boxSize().x;
    // The first row starts its pair at 0.19 of the width and so fixes the centre; later rows are
    // centred on it, whatever their widths.
    if (i == 0) pairCentre = f(0.19 * layoutUnits.W) + pair / 2;
    level->x = pairCentre - pair / 2;
    accuracy->x = level->x + level->boxSize().x + gap;
    level->name = "levelCell";
    accuracy->name = "accuracyCell";

    auto name = newLine(rows, fitOnOneLine(list.name[i], nameStyle, f(0.43 * layoutUnits.W)), nameX, y, font, big,
                        {1, 1, 1, 1});
    name->name = "nameCell";
    if (!list.location[i].empty()) {
      newLine(rows, fitOnOneLine(list.location[i], placeStyle, f(0.43 * layoutUnits.W)), nameX, y + big, font, small,
              {0.85f, 0.85f, 0.85f, 1})
          ->name = "locationCell";
    }
    if (current) {
      // A Facebook player's picture is fetched once into the documents folder; the default
      // picture stands in until it has arrived.
      const float side = h - 1;
      getFBphoto(list.facebookID[i], list.name[i]);
      showFBphoto(list.facebookID[i], &rows, nameX - side - f(layoutUnits.W005), y, side);
    }
  }
}

void showSpinner(rt::Group& screen, rt::Node& heading) {
  const rt::Bounds at = heading.contentBounds();
  const float side = at.height();
  auto spinner = rt::app().display().newImage(
      &screen, "images/thinking.png", at.xMin - side - f(layoutUnits.W02) + side / 2, at.yMin + side / 2, side, side);
  spinner->name = "thinking";
  // Anchored at its centre so that it turns on the spot; the position above allows for this with
  // half a side.
  spinner->anchorX = spinner->anchorY = 0.5f;
  screensState.thinking_D = spinner;
  rt::TransitionSpec turn;
  turn.to.rotation = 360;
  turn.time = 1000;
  turn.iterations = 0;
  loop().transition(spinner, turn);
}

// Declared ahead because watchFetch and drawTable call each other.
void drawTable(rt::Group& screen, rt::Node& heading, const TableFrame& frame);

void watchFetch(const GroupRef& screenRef, const rt::Ref<rt::Node>& headingRef, TableFrame frame) {
  screensState.rankingRefreshTimer = loop().after(250, [screenRef, headingRef, frame] {
    auto screen = screenRef.lock();
    auto heading = headingRef.lock();
    // The screen or heading has been taken down, so the watch ends without setting another timer.
    if (!screen || !heading) return;
    // While the fetch runs, look again later. With no fetch and no spinner, nothing is waiting to
    // be replaced, and the watch ends.
    if (fetchUnderWay() || !screensState.thinking_D) {
      if (fetchUnderWay()) watchFetch(screenRef, headingRef, frame);
      return;
    }
    // The old rows must go first, or the new ones would be drawn over them.
    screensState.thinking_D.remove();
    screensState.G_rankingRows.remove();
    if (!onlineState.totalNumberOfRankingsWeHaveRoomToDisplay) {
      // Worked out once, while the number is still 0: with H 1000, top 220 and h 31 it is 600 / 30
      // = 20 rows.
      onlineState.totalNumberOfRankingsWeHaveRoomToDisplay =
          static_cast<int>(std::floor((0.82 * layoutUnits.H - frame.top) / (frame.h - 1)));
    }
    drawTable(*screen, *heading, frame);
  });
}

void drawTable(rt::Group& screen, rt::Node& heading, const TableFrame& frame) {
  auto rows = rt::app().display().newGroup(&screen);
  rows->name = "rankingRows";
  screensState.G_rankingRows = rows;
  const bool waiting = fetchUnderWay();
  // Read before the branch below stores a list, which would make it true.
  const bool drawnBefore = screensState.lastDisplayedRanking.has_value();
  if (waiting) {
    if (drawnBefore) drawRows(*rows, *screensState.lastDisplayedRanking, false, frame);
    showSpinner(screen, heading);
  } else {
    screensState.lastDisplayedRanking = currentLists();
    drawRows(*rows, *screensState.lastDisplayedRanking, true, frame);
  }
  if (waiting || !drawnBefore) {
    // Leaves one watch running, however often the table is redrawn.
    loop().cancel(screensState.rankingRefreshTimer);
    watchFetch(screenGroups.G_progress, heading.shared_from_this(), frame);
  }
}

}  // namespace

std::string fitOnOneLine(const std::string& text, const rt::TextStyle& style, float width) {
  auto& engine = rt::app().display().textEngine();
  std::string cut = text.substr(0, bytesOfCharacters(text, kLongestName));
  // A line break in a name would make a second line; one byte replaces one, so the size comparison
  // below still holds.
  for (char& c : cut) {
    if (c == '\n' || c == '\r' || c == '\t') c = ' ';
  }
  const bool shortened = cut.size() < text.size();
  auto fits = [&](const std::string& s) { return engine.layout(s, style).size.x <= width; };
  std::string shown = shortened ? cut + "…" : cut;
  if (fits(shown)) return shown;
  std::size_t lo = 0, hi = characterCount(cut);
  while (lo < hi) {  // the most characters that fit with the ellipsis
    // Rounded up so that the search moves on: with lo 4 and hi 5 it tries 5, where rounding down
    // would try 4 for ever.
    const std::size_t mid = (lo + hi + 1) / 2;
    if (fits(cut.substr(0, bytesOfCharacters(cut, mid)) + "…")) {
      lo = mid;
    } else {
      hi = mid - 1;
    }
  }
  // If not even one character fits, lo is 0 and the ellipsis stands alone.
  return cut.substr(0, bytesOfCharacters(cut, lo)) + "…";
}

void drawRankingTable(rt::Group& screen, rt::Node& heading, float top) {
  auto& display = rt::app().display();
  const float h = f(rankingRowHeight());
  const float headingSize = h / 2;
  // Shares of the width, matching where drawRows starts its ranks, pairs and names; change them
  // together.
  const double columns[] = {0.02, 0.19, 0.19, 0.555};
  for (std::size_t i = 0; i < screensState.rankHeadings.size() && i < 4; ++i) {
    auto text = newLine(screen, screensState.rankHeadings[i], f(columns[i] * layoutUnits.W), top, layoutUnits.fonts[4],
                        headingSize, {1, 1, 0, 1});
    text->name = "rankHeading";
  }
  const float ruleY = top + headingSize * 1.3f;
  auto rule = display.newRect(&screen, 0, ruleY, f(layoutUnits.W), std::max(1.0f, f(layoutUnits.H001)));
  rule->name = "rankRule";
  // The first row starts beneath the rule, so the thickness added here must equal the one drawn.
  drawTable(screen, heading, {ruleY + std::max(1.0f, f(layoutUnits.H001)), h});
}

}  // namespace tessaly
