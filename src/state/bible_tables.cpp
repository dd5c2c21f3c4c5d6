/*
 * Holds the one shared set of book tables; a reset empties them all.
 */
#include "state/bible_tables.h"

namespace tessaly {

BibleTables bibleTables;

void resetBibleTables() { bibleTables = BibleTables{}; }

}  // namespace tessaly
