#pragma once

namespace tessaly {

// The progress-and-ranking screen, shown after every third passage, after a time-out and when
// no life is left.
void progressAndRankingScreen();

}  // namespace tessaly
