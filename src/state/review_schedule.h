#pragma once
// When a verse the player missed comes back for review: the FSRS model (version 4) with its
// published default weights, a desired retention of 0.9 and whole days. A review is graded
// Again (a blank of the verse missed) or Good (every blank filled at the first try); Hard and
// Easy are kept for the model's completeness. After Again the verse is due again the same day,
// the relearning step of a missed card; the model's stability then sets the later intervals.
#include <array>

namespace tessaly {

enum class ReviewGrade { Again = 1, Hard = 2, Good = 3, Easy = 4 };

inline constexpr std::array<double, 17> kFsrsWeights = {0.4,  0.6,  2.4,  5.8,  4.93, 0.94, 0.86, 0.01, 1.49,
                                                        0.14, 0.94, 2.18, 0.05, 0.34, 1.26, 0.29, 2.61};
inline constexpr double kDesiredRetention = 0.9;
inline constexpr int kMaximumIntervalDays = 36500;

struct ReviewState {
  double stability = 0;   // days until recall falls to 90 %
  double difficulty = 0;  // 1 (easy) … 10 (hard)
  long long lastDay = 0;  // days since 1970-01-01 (UTC) of the last review
  long long dueDay = 0;
  int reviews = 0, lapses = 0;
};

// The chance of recall `elapsedDays` after a review, for that stability.
double retrievability(double elapsedDays, double stability);
// Whole days until recall falls to the desired retention: at least 1, at most the maximum.
int intervalDays(double stability);
// The state after a review on `day`; `before` with no reviews is a first one.
ReviewState review(const ReviewState& before, ReviewGrade grade, long long day);

}  // namespace tessaly
