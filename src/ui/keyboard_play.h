#pragma once
// Keyboard play over every touch target the game shows. Tab and Shift+Tab go through the
// targets in reading order, the arrows to the nearest one in their direction; Enter or Space
// presses the one with the focus ring (a tap at its middle, so it does exactly what a tap
// does) and Escape the close button. A screen's own keys (processFlags.screenKeys) are heard
// first. The ring and the screen's key hints show only while the keyboard is in use; a
// player reading aloud hears each target the focus moves to.
#include <string>
#include <vector>

#include "runtime/display/node.h"

namespace tessaly {

// Leads the runtime's keyboard here (once per runtime).
void installKeyboardPlay();

// The targets a tap could reach now, in reading order.
std::vector<rt::Node*> keyboardTargets();
rt::Node* keyboardFocus();
// Puts the ring on `target` and reads it aloud.
void moveKeyboardFocus(rt::Node* target);
// Taps `target` if a tap could reach it; false when it could not.
bool pressKeyboardTarget(rt::Node* target);
// What a target says: its keyboard name, else the texts shown on it.
std::string spokenText(const rt::Node& target);
// Redraws the ring and the key hints (every frame, and after each key).
void refreshKeyboardLayer();

}  // namespace tessaly
