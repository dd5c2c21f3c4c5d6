/*
 * Works out tap outcomes, accuracy, the answer order, the bomb's count and the times of a passage.
 * Nothing here reads or changes game state; results depend on the arguments and, for screenOrder,
 * on the random generator passed in.
 */
#include "match/answer_judging.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

TapOutcome judgeTap(bool answersCurrentBlank, bool answerActive, bool wrongAlreadyCounted, bool automation) {
  if (answersCurrentBlank) return answerActive ? TapOutcome::Right : TapOutcome::RightUnusable;
  return !wrongAlreadyCounted || automation ? TapOutcome::WrongCounted : TapOutcome::WrongAgain;
}

double accuracyPercent(double right, double attempted) {
  if (attempted <= 0) return 0;
  // Scaled before dividing: 29 of 100 is 28.99999… as a fraction times 1000, but 29000 ÷ 100 is 290.
  return std::floor(right * 1000 / attempted) / 10;
}

std::vector<int> screenOrder(int n, rt::Random& random) {
  std::vector<int> order;
  // The max keeps a negative n from turning into a huge size; the loop then does not run and the
  // order is empty.
  std::vector<bool> drawn(static_cast<std::size_t>(std::max(n, 0)), false);
  while (static_cast<int>(order.size()) < n) {
    const auto k = static_cast<std::size_t>(random.between(0, n - 1));
    if (drawn[k]) continue;
    drawn[k] = true;
    order.push_back(static_cast<int>(k));
  }
  return order;
}

// One other answer gives 0, two give 1, five give 3.
int bombDimCount(int otherActiveAnswers) { return otherActiveAnswers < 2 ? 0 : (otherActiveAnswers + 1) / 2; }

// 30 words give 24 + 6 = 30 seconds.
int countdownStart(int wordsShown) { return static_cast<int>(std::floor(0.8 * wordsShown)) + 6; }

// The max avoids a division by zero: 0 seconds left give 1000 ms, 40 give 25 ms.
double bonusStepMs(int secondsLeft) { return std::floor(1000.0 / std::max(secondsLeft, 1)); }

}  // namespace tessaly
