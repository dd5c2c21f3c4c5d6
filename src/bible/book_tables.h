#pragma once
// Fills the Bible's book tables: names, file names, picker abbreviations and the King James
// chapter and verse counts, all indexed from 1 (index 0 unused; bookNames[67] is "Contents").
#include "state/bible_tables.h"

namespace tessaly {

void setBibleTables(BibleTables& tables);

}  // namespace tessaly
