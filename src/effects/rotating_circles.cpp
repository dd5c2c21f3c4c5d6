#include "effects/rotating_circles.h"

#include <algorithm>

#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

std::optional<RotatingCircles> showRotatingCircles(rt::Group* group, const rt::Node* icon, bool fadeIn) {
  if (!icon) return std::nullopt;
  // Centred on the icon's own box, which need not be square (the bolt is taller than wide).
  const float w = icon->boxSize().x * icon->xScale, h = icon->boxSize().y * icon->yScale;
  const float size = 1.15f * std::max(w, h);
  const float cx = icon->x + (0.5f - icon->anchorX) * w;
  const float cy = icon->y + (0.5f - icon->anchorY) * h;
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
