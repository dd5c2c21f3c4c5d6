#include "effects/rotating_circles.h"

#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

std::optional<RotatingCircles> showRotatingCircles(rt::Group* group, const rt::Node* icon, bool fadeIn) {
  if (!icon) return std::nullopt;
  const float side = icon->boxSize().y * icon->yScale;
  const float size = 1.15f * side;
  const float cx = icon->x - icon->anchorX * side + side / 2;
  const float cy = icon->y - icon->anchorY * side + side / 2;
  auto circles = rt::app().display().newImage(group, "images/whitecircles.png", cx, cy, size, size);
  circles->name = "rotating circles";
  circles->anchorX = circles->anchorY = 0.5f;

  auto& loop = rt::app().loop();
  if (fadeIn) {
    circles->alpha = 0;
    rt::TransitionSpec in;
    in.to.alpha = 1;
    in.time = 400;
    loop.transition(circles, std::move(in));
  }
  // 36 degrees a second, for ever.
  rt::TransitionSpec turn;
  turn.to.rotation = circles->rotation + 3600;
  turn.time = 100000;
  turn.iterations = 0;
  return RotatingCircles{loop.transition(circles, std::move(turn)), circles};
}

}  // namespace tessaly
