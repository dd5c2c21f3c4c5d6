#pragma once
// The game's name with its small registered mark, and the subtitle under it: the heading of
// the title, terms and connect screens.
#include <memory>

#include "runtime/display/node.h"

namespace tessaly {

struct GameHeading {
  std::shared_ptr<rt::Text> title, subtitle;
  std::shared_ptr<rt::Group> mark;  // the yellow "R" in its black circle
  float bottom() const;             // lower edge of the subtitle
};

// The title's upper edge at `top`; centred, shifted by `shift` (a fraction of the width).
GameHeading showGameHeading(rt::Group* group, double top, double shift = 0);

}  // namespace tessaly
