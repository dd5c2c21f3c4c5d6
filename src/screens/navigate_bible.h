#pragma once

namespace tessaly {

// The book picker, the first of the Bible navigation screens.
void navigateBibleScreen();

}  // namespace tessaly
