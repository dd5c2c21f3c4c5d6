#pragma once

namespace tessaly {

// The book-by-book progress view that follows the progress-and-ranking screen.
void fullProgressScreen();

}  // namespace tessaly
