/*
 * Creates an icon on the box it leaves and has the loop tween position and size together to the
 * box it reaches, so it grows or shrinks on the way; it is not removed on arrival.
 */
#include "economy/flying_icon.h"

#include "base/layout_units.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

rt::Ref<rt::Image> flyIcon(const std::string& image, const rt::Bounds& from, const rt::Bounds& to, double ms,
                           rt::Easing easing) {
  auto& app = rt::app();
  auto icon = app.display().newImage(nullptr, image, from.xMin, from.yMin, from.width(), from.height());
  icon->name = "flying " + image;
  rt::TransitionSpec tween;
  tween.to.x = to.xMin;
  tween.to.y = to.yMin;
  tween.to.width = to.width();
  tween.to.height = to.height();
  tween.time = ms;
  tween.easing = easing;
  app.loop().transition(icon, tween);
  return icon;
}

rt::Bounds belowTheScreen(float side) {
  // The top edge lies on the screen's bottom edge, so nothing shows yet.
  const float x = static_cast<float>(layoutUnits.MW) - side / 2, y = static_cast<float>(layoutUnits.H);
  return {x, y, x + side, y + side};
}

}  // namespace tessaly
