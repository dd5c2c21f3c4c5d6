#pragma once
// The Bible's book tables in V: names, file names, picker abbreviations and the King James
// chapter and verse counts, all indexed from 1 (index 0 unused; bookNames[67] is "Contents").
#include "base/variables.h"

namespace tessaly {

void setBibleTables(Variables& v);

}  // namespace tessaly
