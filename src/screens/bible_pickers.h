#pragma once
// What the three Bible navigation pickers (book, chapter, verse) share: the grid sizes, the
// frame every picker stands in, its tiles and the gold star of a completed chapter or verse.
#include <functional>
#include <memory>
#include <string>

#include "runtime/display/node.h"

namespace tessaly {

// A grid holds at most this many tiles; Psalm 119 is the one chapter with more verses.
inline constexpr int kPickerCells = 150;

struct PickerGrid {
  int columns = 0, rows = 0;
};
// Columns and rows for a chapter or verse grid of `items` tiles.
PickerGrid pickerGridFor(int items);

// A new picker group one screen height below its place, with its dark backing that swallows
// every touch and its close button (closing leads to the title screen).
std::shared_ptr<rt::Group> newPickerFrame(const std::string& name, const std::string& registryName);

// The chapter and verse pickers' header and subtitle; the grid's top edge.
double addPickerHeading(rt::Group& group, const std::string& heading, const std::string& subtitle);

// One numbered tile of a chapter or verse grid at (column, row), counted from 1; `onTap` runs at
// the end of a touch on it.
std::shared_ptr<rt::Rect> addNumberTile(rt::Group& group, const PickerGrid& grid, double gridTop, int column, int row,
                                        int number, bool star, std::function<void()> onTap);

// The gold star, sized to a tile of `tileHeight`, placed in from the tile's lower right corner.
void addGoldStar(rt::Group& group, const rt::Rect& tile);

// The picker's tile sound; true when the picker may still take a choice (its first tap).
bool takeFirstTap(int& chosen, int value);

}  // namespace tessaly
