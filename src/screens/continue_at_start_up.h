#pragma once

namespace tessaly {

// The next screen after the splash or the ad: the title screen once the terms are accepted,
// the progress screen when the whole Bible is complete, else the intro.
void continueAtStartUp();

}  // namespace tessaly
