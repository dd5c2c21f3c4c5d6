#pragma once

namespace tessaly {

// Fills every setting and table of V for this start, in a fixed order (the log mode first).
void initializeVariablesOnce();

}  // namespace tessaly
