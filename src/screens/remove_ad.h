#pragma once

namespace tessaly {

// Takes the start-up ad for the maker's other game off the screen, when it is up.
void removeAd();

}  // namespace tessaly
