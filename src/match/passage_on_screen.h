#pragma once
// What the match keeps of the passage on screen, per shown verse and word: the texts as split,
// their measured widths and places, their objects, and for blanked words the blank's rectangle
// and (plain screens) its underline; beside it the legal-word list. matchState.passage holds it.
#include <string>
#include <vector>

#include "match/blank_choice.h"
#include "runtime/display/node.h"

namespace tessaly {

struct PassageWord {
  std::string text;
  float width = 0;
  float x = 0, y = 0;  // in the verse group
  rt::Ref<rt::Text> object;
  rt::Ref<rt::Rect> blank;
  rt::Ref<rt::Rect> underline;
};

struct PassageOnScreen {
  int book = 0, chapter = 0, firstVerse = 0, lastVerse = 0;
  bool colourScreen = false;
  float versesTop = 0;   // top of the verse area, just below the top bar
  float separatorY = 0;  // the yellow line between verses and answers
  std::vector<std::vector<PassageWord>> verses;
  std::vector<LegalWord> legalWords;
  std::vector<int> missesPerVerse;  // blanks missed in each shown verse, for the review record
  bool recordedForReview = false;   // once per passage, however it ends

  PassageWord* wordOf(const LegalWord& legal) {
    if (legal.verse < 0 || legal.verse >= static_cast<int>(verses.size())) return nullptr;
    auto& words = verses[static_cast<std::size_t>(legal.verse)];
    if (legal.position < 0 || legal.position >= static_cast<int>(words.size())) return nullptr;
    return &words[static_cast<std::size_t>(legal.position)];
  }
  // The word of the candidate at `legalIndex` in the legal-word list.
  PassageWord* wordOfLegal(int legalIndex) {
    if (legalIndex < 0 || legalIndex >= static_cast<int>(legalWords.size())) return nullptr;
    return wordOf(legalWords[static_cast<std::size_t>(legalIndex)]);
  }
};

}  // namespace tessaly
