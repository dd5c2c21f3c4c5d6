#pragma once
// The learning aids, a setting of the player's own and off unless turned on. Where a passage
// ends with blanks still open (out of time, or the wrong answer that takes the last life), the
// words of those blanks are shown in place, in their own colour, for a moment the player can
// cut short; a wrong answer marks the right one for a moment.
#include <functional>

#include "runtime/display/geometry.h"

namespace tessaly {

inline constexpr double kMissedWordsMs = 4000;
inline constexpr double kRightAnswerMarkMs = 1200;
inline const rt::Color kMissedWordColour{0.35f, 0.9f, 1, 1};

bool learningAidsOn();

// Shows the words of the open blanks, then puts the passage back as it was and runs `next`,
// after kMissedWordsMs or at a tap (or Enter) on the screen, whichever comes first.
void showMissedWordsThen(std::function<void()> next);
bool missedWordsShowing();

// Outlines the answer button of the current blank for kRightAnswerMarkMs.
void markRightAnswer();

}  // namespace tessaly
