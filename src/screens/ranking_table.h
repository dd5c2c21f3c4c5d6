#pragma once
// The ranking table of the progress-and-ranking screen, drawn under its "Ranking" heading.
#include <string>

#include "runtime/display/node.h"

namespace tessaly {

// Draws the table into `screen` from `top` down: the lists as last drawn with a spinner left of
// the heading while a fetch is under way, the current lists otherwise. While the spinner is up
// it looks every 250 ms whether the fetch has ended, and then draws the current lists.
void drawRankingTable(rt::Group& screen, rt::Node& heading, float top);

// `text` cut, at a character boundary, to what fits on one line of `width` in `style`.
std::string fitOnOneLine(const std::string& text, const rt::TextStyle& style, float width);

}  // namespace tessaly
