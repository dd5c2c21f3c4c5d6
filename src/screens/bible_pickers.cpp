/*
 * Supplies the parts from which the chapter and verse pickers are assembled: a full-screen frame,
 * a heading, numbered tiles with an optional star, and the guard that lets one tap count. A picker
 * makes the frame first, adds the heading, and passes the grid top it returns to each tile. Tiles
 * draw over what was added earlier, so the caller has to raise the close button once the grid is
 * complete. The "already chosen" mark is the caller's own integer, where 0 means that nothing is
 * chosen yet.
 */
#include "screens/bible_pickers.h"

#include <vector>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/layout_units.h"
#include "economy/economy_state.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "ui/buttons.h"
#include "ui/ui_state.h"

namespace tessaly {

namespace {

const rt::Color kTileOutline{0.1f, 0.4f, 1, 1};

}  // namespace

// Each limit is at most what its grid holds: 24 items fill 4 x 6, 25 to 54 use 6 x 9, 55 to 96 use
// 8 x 12, and the rest get 10 x 15. Above 150 items the last grid is too small, so callers must
// cap or page their tiles.
PickerGrid pickerGridFor(int items) {
  if (items < 25) return {4, 6};
  if (items <= 54) return {6, 9};
  if (items <= 96) return {8, 12};
  return {10, 15};
}

// The whole frame is laid out in the group's own coordinates as if it stood at y 0; only the group
// is shifted down by a screen height, ready to slide in.
std::shared_ptr<rt::Group> newPickerFrame(const std::string& name, const std::string& registryName) {
  auto& display = rt::app().display();
  auto group = display.newGroup();
  group->name = name;
  group->y = f(layoutUnits.H);
  const float top = f(economyState.topLineFontY);
  auto backing = display.newRect(group.get(), 0, top, f(layoutUnits.W), f(layoutUnits.H) - top);
  backing->name = name + "Backing";
  backing->fill = rt::Paint::solid(layoutUnits.color4a);
  // Returning true ends the touch here, so nothing behind the picker reacts to a tap between the
  // tiles.
  backing->onTouch = [](const rt::TouchEvent&) { return true; };
  // The backing begins at the top line, so where there is a notch the band above it needs its own
  // cover, which also swallows touches.
  if (uiState.notchAddY > 0 && top > 0) {
    auto strip = display.newRect(group.get(), 0, 0, f(layoutUnits.W), top);
    strip->name = name + "NotchStrip";
    strip->fill = rt::Paint::solid(layoutUnits.color4a);
    strip->onTouch = [](const rt::TouchEvent&) { return true; };
  }
  showCloseButton(registryName, *group, CloseScreen::BibleNavigation);
  return group;
}

// The returned grid top is a fixed 2.5 font sizes below the notch offset, not taken from the
// measured texts, so the grid starts at the same height whatever the heading says.
double addPickerHeading(rt::Group& group, const std::string& heading, const std::string& subtitle) {
  auto& display = rt::app().display();
  const float top = f(uiState.notchAddY);
  auto title = display.newText(&group, heading, f(layoutUnits.MW), top,
                               {layoutUnits.fonts[3], f(0.8 * layoutUnits.mainFontSize)});
  title->name = "pickerHeading";
  title->anchorX = 0.5f;
  title->fill = rt::Paint::solid(1, 1, 1);
  auto name = display.newText(&group, subtitle, f(layoutUnits.MW), top + title->boxSize().y,
                              {layoutUnits.fonts[3], f(layoutUnits.mainFontSize)});
  name->name = "pickerSubtitle";
  name->anchorX = 0.5f;
  name->fill = rt::Paint::solid(1, 1, 0);
  return uiState.notchAddY + 2.5 * layoutUnits.mainFontSize;
}

std::shared_ptr<rt::Rect> addNumberTile(rt::Group& group, const PickerGrid& grid, double gridTop, int column, int row,
                                        int number, bool star, std::function<void()> onTap) {
  auto& display = rt::app().display();
  // A cell is W / columns wide and 0.8 H / rows high; the tile takes 85% of it and the margins
  // share the rest. With W = 320 and 4 columns a cell is 80 wide, the tile 68 and each side margin
  // 6, so column 2 starts at 1 * 80 + 6 = 86.
  const double width = 0.85 * layoutUnits.W / grid.columns, height = 0.85 * 0.8 * layoutUnits.H / grid.rows;
  const double marginX = 0.15 * layoutUnits.W / grid.columns / 2, marginY = 0.15 * 0.8 * layoutUnits.H / grid.rows / 2;
  const double x = (column - 1) * (width + 2 * marginX) + marginX;
  const double y = gridTop + (row - 1) * (height + 2 * marginY) + marginY;
  auto tile = display.newRoundedRect(&group, f(x), f(y), f(width), f(height), f(0.2 * height));
  tile->name = "tile" + std::to_string(number);
  tile->fill = rt::Paint::linear({0, 0, 0.2f, 1}, {0, 0, 0.6f, 1});
  tile->strokeColor = kTileOutline;
  tile->strokeWidth = f(0.003 * layoutUnits.H);
  auto label = display.newText(&group, std::to_string(number), f(x + width / 2), f(y + height / 2),
                               {layoutUnits.fonts[4], f(0.6 * height)});
  label->anchorX = label->anchorY = 0.5f;
  label->fill = rt::Paint::solid(1, 1, 1);
  // Three-digit numbers of a 10-column grid would touch the tile's edges at full size.
  const float widest = f(0.86 * width);
  // Text width grows roughly in step with font size, so scaling the size by widest / measured
  // width brings the label down to 86% of the tile. Narrower labels keep their size.
  if (label->boxSize().x > widest) label->setSize(label->style().size * widest / label->boxSize().x);
  if (star) addGoldStar(group, *tile);
  fw_buttonTouch(
      tile,
      [onTap = std::move(onTap)](const rt::TouchEvent& e) {
        if (e.phase == rt::TouchPhase::Ended) onTap();
      },
      tile->name);
  return tile;
}

void addGoldStar(rt::Group& group, const rt::Rect& tile) {
  static const std::vector<rt::Vec2> points{{0, -110}, {27, -35}, {105, -35}, {43, 16},    {65, 90},
                                            {0, 45},   {-65, 90}, {-43, 15},  {-105, -35}, {-27, -35}};
  // The outline spans 210 x 200 units, so a tile 85 high gives a scale of 0.1 and a star of about
  // 21 x 20.
  const float scale = tile.height / 850;
  std::vector<rt::Vec2> scaled;
  for (const auto& p : points) scaled.push_back(p * scale);
  auto star = rt::app().display().newPolygon(&group, 0, 0, scaled);
  star->name = "goldStar";
  star->anchorX = star->anchorY = 0.5f;
  star->fill = rt::Paint::linear({0.8593f, 0.7617f, 0.3203f, 1}, {1, 0.875f, 0.0703f, 1});
  const rt::Vec2 size = star->boxSize();
  // The star is anchored at its centre. Setting that 0.65 of its size in from the edge leaves a
  // gap of 0.15 of its size, as half the star reaches back outwards.
  star->x = tile.x + tile.width - 0.65f * size.x;
  star->y = tile.y + tile.height - 0.65f * size.y;
}

// Works only for values other than 0, which holds as chapters and verses count from 1. A second
// tap while the picker is leaving gets false, without sound, and must not start another screen
// change.
bool takeFirstTap(int& chosen, int value) {
  if (chosen != 0) return false;
  chosen = value;
  playSound(audioState.s_newselection, 0.5);
  return true;
}

}  // namespace tessaly
