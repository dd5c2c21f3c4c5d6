#pragma once
// What reading aloud says in the match: the passage as it is laid out (its reference, then
// each verse with "blank" for each blanked word) and the result of each answer.
#include <string>
#include <vector>

#include "runtime/display/node.h"

namespace tessaly {

struct PassageOnScreen;

// "John 1:1-4" as said: "John 1, verses 1 to 4"; "John 3:16": "John 3, verse 16".
std::string spokenReference(const std::string& title);
// The reference, then one utterance per verse: its words as shown, a blanked word said as
// "blank" with the punctuation around it kept.
std::vector<std::string> passageUtterances(const std::string& title, PassageOnScreen& passage,
                                           const std::vector<int>& blankLegalPositions);
// Queues the passage on screen (when reading aloud is on).
void readPassageAloud();
void sayAnswerResult(bool right, const rt::Text* answer);

}  // namespace tessaly
