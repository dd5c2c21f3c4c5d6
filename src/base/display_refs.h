#pragma once
// The weak handles the game keeps to display nodes: one reads as absent once its node (or any
// ancestor) has been removed, even while a field still names it.
#include "runtime/display/node.h"

namespace tessaly {

using GroupRef = rt::Ref<rt::Group>;
using NodeRef = rt::Ref<rt::Node>;

}  // namespace tessaly
