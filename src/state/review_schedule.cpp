#include "state/review_schedule.h"

#include <algorithm>
#include <cmath>

namespace tessaly {

namespace {

const auto& w = kFsrsWeights;

double clampDifficulty(double d) { return std::clamp(d, 1.0, 10.0); }

double initialDifficulty(ReviewGrade grade) { return w[4] - (static_cast<int>(grade) - 3) * w[5]; }

// The grade moves the difficulty, which then reverts a little towards that of a first Good.
double nextDifficulty(double d, ReviewGrade grade) {
  const double moved = d - w[6] * (static_cast<int>(grade) - 3);
  return clampDifficulty(w[7] * initialDifficulty(ReviewGrade::Good) + (1 - w[7]) * moved);
}

double stabilityAfterRecall(double d, double s, double r, ReviewGrade grade) {
  const double hardPenalty = grade == ReviewGrade::Hard ? w[15] : 1;
  const double easyBonus = grade == ReviewGrade::Easy ? w[16] : 1;
  return s *
         (std::exp(w[8]) * (11 - d) * std::pow(s, -w[9]) * (std::exp(w[10] * (1 - r)) - 1) * hardPenalty * easyBonus +
          1);
}

double stabilityAfterLapse(double d, double s, double r) {
  return w[11] * std::pow(d, -w[12]) * (std::pow(s + 1, w[13]) - 1) * std::exp(w[14] * (1 - r));
}

}  // namespace

double retrievability(double elapsedDays, double stability) {
  if (stability <= 0) return 0;
  return 1 / (1 + std::max(elapsedDays, 0.0) / (9 * stability));
}

int intervalDays(double stability) {
  const double days = 9 * stability * (1 / kDesiredRetention - 1);
  return static_cast<int>(std::clamp(std::round(days), 1.0, static_cast<double>(kMaximumIntervalDays)));
}

ReviewState review(const ReviewState& before, ReviewGrade grade, long long day) {
  ReviewState after = before;
  if (before.reviews == 0) {
    after.stability = w[static_cast<std::size_t>(grade) - 1];
    after.difficulty = clampDifficulty(initialDifficulty(grade));
  } else {
    const double r = retrievability(static_cast<double>(day - before.lastDay), before.stability);
    after.difficulty = nextDifficulty(before.difficulty, grade);
    after.stability = grade == ReviewGrade::Again ? stabilityAfterLapse(before.difficulty, before.stability, r)
                                                  : stabilityAfterRecall(before.difficulty, before.stability, r, grade);
    if (grade == ReviewGrade::Again) ++after.lapses;
  }
  ++after.reviews;
  after.lastDay = day;
  // A miss is relearnt at once: the verse is due again the same day, and a same-day review
  // leaves its stability as it is (recall is certain at no time elapsed).
  after.dueDay = grade == ReviewGrade::Again ? day : day + intervalDays(after.stability);
  return after;
}

}  // namespace tessaly
