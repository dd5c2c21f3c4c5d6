#include "runtime/platform/window_fit.h"

#include <algorithm>
#include <cmath>

namespace rt {

PixelSize fitInside(PixelSize shape, PixelSize area) {
  if (shape.w <= 0 || shape.h <= 0 || area.w <= 0 || area.h <= 0) return shape;
  const double scale = std::min(static_cast<double>(area.w) / shape.w, static_cast<double>(area.h) / shape.h);
  // Rounded down, so that the result never spills over the area by a pixel.
  return {std::max(1, static_cast<int>(std::floor(shape.w * scale + 1e-9))),
          std::max(1, static_cast<int>(std::floor(shape.h * scale + 1e-9)))};
}

PixelSize windowFor(PixelSize content, PixelSize area) {
  if (area.w <= 0 || area.h <= 0 || (content.w <= area.w && content.h <= area.h)) return content;
  return fitInside(content, area);
}

}  // namespace rt
