/*
 * Lays words out left to right with one running x and line offset, and adds a verse to the result
 * only once all its words are placed.
 */
#include "match/passage_wrap.h"

namespace tessaly {

std::vector<std::vector<WordPlacement>> wrapPassage(const std::vector<std::vector<float>>& wordWidths,
                                                    const WrapMetrics& m) {
  std::vector<std::vector<WordPlacement>> kept;
  float x = 0, offset = 0;
  for (std::size_t v = 0; v < wordWidths.size(); ++v) {
    if (v > 0) {
      x = 0;
      offset += m.lineHeight;
    }
    std::vector<WordPlacement> placed;
    for (std::size_t w = 0; w < wordWidths[v].size(); ++w) {
      const float width = wordWidths[v][w];
      if (w > 0) x += m.spaceWidth;
      WordPlacement at{x, offset};
      x += width;
      if (x > m.lineWidth) {
        // With lines of 20 and a limit of 100, a later verse may wrap at offset 40 (80 is below
        // 100) but not at 60.
        const bool mayWrap = v == 0 || offset + 2 * m.lineHeight < m.heightLimit;
        if (!mayWrap) return kept;
        offset += m.lineHeight;
        at = {0, offset};
        x = width;
      }
      placed.push_back(at);
    }
    kept.push_back(std::move(placed));
  }
  return kept;
}

}  // namespace tessaly
