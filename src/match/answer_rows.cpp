/*
 * Places the answer buttons in two passes: the first fills rows from the left margin and opens a
 * new one above when a button does not fit, the second finds each row again and shifts it to the
 * centre.
 */
#include "match/answer_rows.h"

namespace tessaly {

std::vector<AnswerPlace> layOutAnswerRows(const std::vector<float>& textWidths, const AnswerRowMetrics& m) {
  std::vector<AnswerPlace> places;
  const float rowStart = m.indent + m.unit;
  float x = rowStart, y = m.firstRowY;
  for (float textWidth : textWidths) {
    const float buttonWidth = textWidth + 1.5f * m.unit;
    float next = x + buttonWidth + m.unit;
    if (next + m.indent > m.screenWidth) {
      // y grows downwards, so subtracting moves up. The width is not tested again: a button too
      // wide for any row stays in this new one.
      y -= m.fontSize + 3 * m.unit;
      x = rowStart;
      next = x + buttonWidth + m.unit;
    }
    places.push_back({x, y, x - m.unit, y - m.unit, buttonWidth, m.lineHeight + m.unit});
    x = next;
  }
  // Each row (a run of equal button tops) moves right by half of what its last button leaves free.
  for (std::size_t first = 0; first < places.size();) {
    // Comparing floats for equality works because buttons of one row got their top from the same
    // y.
    std::size_t end = first;
    while (end < places.size() && places[end].buttonY == places[first].buttonY) ++end;
    const AnswerPlace& lastOfRow = places[end - 1];
    // With a 320 wide screen, a unit of 10 and a last button ending at 255, the shift is (320 - 5
    // - 255) / 2 = 30.
    const float shift = (m.screenWidth - 0.5f * m.unit - (lastOfRow.buttonX + lastOfRow.buttonWidth)) / 2;
    for (std::size_t i = first; i < end; ++i) {
      places[i].textX += shift;
      places[i].buttonX += shift;
    }
    first = end;
  }
  return places;
}

}  // namespace tessaly
