/*
 * Draws a segment from a weighted pick list and turns its number into a stop angle and a prize.
 */
#include "economy/wheel_prizes.h"

namespace tessaly {

int drawWheelSegment(rt::Random& random) {
  return kWheelPickList[static_cast<std::size_t>(random.between(0, kWheelPickList.size() - 1))];
}

double wheelStopAngle(int segment, rt::Random& random) {
  // Segment 2 gives 120 + 15 + (1 to 30), so 136 to 165.
  return segment * 60 + 15 + static_cast<double>(random.between(1, 30));
}

WheelPrize wheelPrize(int segment) {
  if (segment < 1 || segment > 6) return {};
  const auto s = static_cast<std::size_t>(segment);
  if (kWheelGold[s] > 0) return {kWheelGold[s], 0};
  return {0, kWheelLives[s]};
}

}  // namespace tessaly
