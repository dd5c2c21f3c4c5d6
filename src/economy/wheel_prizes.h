#pragma once
// The prize wheel's odds and prizes: six segments of 60°, drawn from a pick list of 27 entries.
#include <array>

#include "runtime/core/random.h"

namespace tessaly {

inline constexpr std::array<int, 27> kWheelPickList{3, 6, 2, 1, 1, 1, 1, 5, 5, 5, 5, 5, 5, 5,
                                                    5, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 4};
// By segment 1–6 (index 0 unused).
inline constexpr std::array<int, 7> kWheelGold{0, 3, 4, 0, 1, 2, 0};
inline constexpr std::array<int, 7> kWheelLives{0, 0, 0, 2, 0, 0, 1};

// One entry of the pick list, drawn uniformly.
int drawWheelSegment(rt::Random& random);
// Where the wheel stops for `segment`: 16° to 45° into its sixty degrees.
double wheelStopAngle(int segment, rt::Random& random);

struct WheelPrize {
  int gold = 0, lives = 0;  // one of the two is above 0
};
WheelPrize wheelPrize(int segment);

}  // namespace tessaly
