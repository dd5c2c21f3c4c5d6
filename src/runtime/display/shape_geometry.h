#pragma once
// What the renderer derives from a shape in its own units (outline, triangles, stroke band),
// kept with the object until its shape changes, so a frame only transforms and colours it.
#include <vector>

#include "runtime/display/geometry.h"

namespace rt {

struct ShapeGeometry {
  // What the outline was made from; it is made again when any of these differs.
  float width = -1, height = -1, radius = -1;
  int segments = -1;
  std::vector<Vec2> outline;
  std::vector<int> triangles;  // concave polygons only; otherwise the outline is a fan
  bool triangulated = false;
  // The stroke band: an outer and an inner point for each outline point.
  float strokeWidth = -1;
  std::vector<Vec2> band;
};

}  // namespace rt
