#pragma once
// The rules of a tap on an answer word and the numbers around it, as plain functions.
#include <vector>

#include "runtime/core/random.h"

namespace tessaly {

enum class TapOutcome {
  Right,          // the answer of the current blank, active: the blank is filled
  RightUnusable,  // the answer of the current blank but used or dimmed (automation only): a buzz
  WrongCounted,   // another answer, first at this blank (or automation): a life and an attempt
  WrongAgain,     // another answer at a blank that has already cost a life: a buzz
};

TapOutcome judgeTap(bool answersCurrentBlank, bool answerActive, bool wrongAlreadyCounted, bool automation);

// Percentage with one decimal, truncated: floor(right ÷ attempted × 1000) ÷ 10; 0 before any attempt.
double accuracyPercent(double right, double attempted);

// The screen order of n answers: 0 … n − 1 drawn at random, skipping numbers already drawn.
std::vector<int> screenOrder(int n, rt::Random& random);

// How many of the other active answers the bomb dims: half, rounded up; none below two.
int bombDimCount(int otherActiveAnswers);

// Seconds a passage of `wordsShown` words starts with (verse numbers not counted).
int countdownStart(int wordsShown);

// Step length of the end-of-passage bonus: the seconds left drain in about one second.
double bonusStepMs(int secondsLeft);

}  // namespace tessaly
