/*
 * Clamps the progress and maps it through one formula per curve; the back curves leave [0, 1] on
 * the way.
 */
#include "runtime/anim/easing.h"

#include <algorithm>

namespace rt {

double ease(Easing e, double t) {
  t = std::clamp(t, 0.0, 1.0);
  constexpr double c1 = 1.70158;  // the classic overshoot of the back easings (10 %)
  constexpr double c3 = c1 + 1;
  switch (e) {
    case Easing::Linear: return t;
    case Easing::InCubic: return t * t * t;
    case Easing::OutCubic: {
      const double u = t - 1;
      return u * u * u + 1;
    }
    // The halves meet at t = 0.5: 4 * 0.125 = 0.5 and -1 / 2 + 1 = 0.5.
    case Easing::InOutCubic: {
      if (t < 0.5) return 4 * t * t * t;
      const double u = 2 * t - 2;
      return u * u * u / 2 + 1;
    }
    // Dips below 0 first: t = 0.5 gives about -0.09.
    case Easing::InBack: return c3 * t * t * t - c1 * t * t;
    case Easing::OutBack: {
      const double u = t - 1;
      return 1 + c3 * u * u * u + c1 * u * u;
    }
    case Easing::ContinuousLoop: return t < 0.5 ? 2 * t : 2 - 2 * t;
  }
  return t;
}

}  // namespace rt
