#pragma once
// Easing curves: progress t in [0, 1] -> eased fraction of the change.
namespace rt {

enum class Easing {
  Linear,
  InCubic,
  OutCubic,
  InOutCubic,
  InBack,
  OutBack,
  // Forth and back over the duration: start -> end at half time -> start (linear both ways).
  ContinuousLoop,
};

double ease(Easing e, double t);

}  // namespace rt
