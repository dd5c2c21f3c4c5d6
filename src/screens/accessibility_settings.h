#pragma once

namespace tessaly {

// The settings for playing by ear and at a calmer pace: reading aloud (or that it is
// unavailable here) and the calmer countdown; each choice switches its setting and shows the
// window again, "Done" closes it.
void accessibilitySettings();

}  // namespace tessaly
