#pragma once
// Touch events. On the desktop the mouse is the finger (touch id 0).
#include <string>

#include "runtime/display/geometry.h"

namespace rt {

class Node;

enum class TouchPhase { Began, Moved, Ended, Cancelled };
const char* touchPhaseName(TouchPhase p);

struct TouchEvent {
  TouchPhase phase = TouchPhase::Began;
  int id = 0;          // which finger
  float x = 0, y = 0;  // content coordinates
  float xStart = 0, yStart = 0;
  Node* target = nullptr;    // the object receiving the event
  bool withinTarget = true;  // the point lies on the target's shape
};

}  // namespace rt
