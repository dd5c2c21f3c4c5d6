/*
 * Holds the shared layout units; a reset zeroes the sizes and empties the font list.
 */
#include "base/layout_units.h"

namespace tessaly {

LayoutUnits layoutUnits;

void resetLayoutUnits() { layoutUnits = LayoutUnits{}; }

}  // namespace tessaly
