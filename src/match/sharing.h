#pragma once
// The two ways of sharing the game (the device's share sheet and Facebook) and the opening of
// outside pages. Sharing resumes a countdown the share prompt paused.
#include "runtime/display/node.h"

namespace tessaly {

inline constexpr const char* kShareMessage =
    "Imagine Reading & Playing the Bible while having fun!\n\nCome Lumora 'Tessaly'.";
inline constexpr const char* kSharePicture = "tessalyad.jpg";

// Shares through Facebook; `pressed` (if any) is enabled again when the share is over.
void fbShare(rt::Node* pressed = nullptr);
// Opens the device's share sheet with the picture, the message and the store link.
void doDeviceShare();
// Opens matchState.gotoURL in the browser; the game stays where it is.
void gotoURL();

}  // namespace tessaly
