#pragma once
#include "runtime/display/node.h"

namespace tessaly {

// The book-by-book progress view that follows the progress-and-ranking screen.
void fullProgressScreen();

// The overall meter and the 66 book bars, laid out between `top` and `bottom` of `view`.
void buildFullProgressContent(rt::Group& view, float top, float bottom);

}  // namespace tessaly
