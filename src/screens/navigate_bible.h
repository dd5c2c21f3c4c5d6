#pragma once

namespace tessaly {

// The book picker, the first of the Bible navigation screens: 66 tiles in canonical order.
void navigateBibleScreen();

}  // namespace tessaly
