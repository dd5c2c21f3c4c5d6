#pragma once
// Wrapping a passage's words into lines under a height limit. Plain numbers in, plain
// placements out: the caller measures the words and places the objects.
#include <vector>

namespace tessaly {

struct WrapMetrics {
  float spaceWidth = 0;
  float lineWidth = 0;  // the longest line
  float lineHeight = 0;
  float heightLimit = 0;  // compared with the running line offset when a word must wrap
};

struct WordPlacement {
  float x = 0;           // from the line's start
  float lineOffset = 0;  // from the first line
};

// `wordWidths[v][w]`: word w of shown verse v (word 0 is the verse number). Every verse after
// the first starts a new line. A word that runs past the line wraps to a new line, unless the
// verse is not the first and the running offset plus two lines no longer fits the limit: then
// the passage ends with the previous verse. The result holds the kept verses only, so the first
// verse is always there, however long.
std::vector<std::vector<WordPlacement>> wrapPassage(const std::vector<std::vector<float>>& wordWidths,
                                                    const WrapMetrics& metrics);

}  // namespace tessaly
