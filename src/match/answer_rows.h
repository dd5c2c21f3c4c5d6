#pragma once
// Where the answer buttons go: rows that start near the bottom of the screen, grow upwards as
// they fill, and are each centred across the screen.
#include <vector>

namespace tessaly {

struct AnswerRowMetrics {
  float indent = 0;  // the verses' left margin
  float unit = 0;    // 3 % of the screen width
  float screenWidth = 0;
  float fontSize = 0;    // the answer font
  float lineHeight = 0;  // of the verse font: sets the button height
  float firstRowY = 0;   // text top of the first (lowest) row
};

struct AnswerPlace {
  float textX = 0, textY = 0;
  float buttonX = 0, buttonY = 0, buttonWidth = 0, buttonHeight = 0;
};

// `textWidths` in screen order; the places come back in the same order, rows centred.
std::vector<AnswerPlace> layOutAnswerRows(const std::vector<float>& textWidths, const AnswerRowMetrics& m);

}  // namespace tessaly
