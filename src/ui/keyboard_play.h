#pragma once
// Keyboard play over every touch target the game shows. Tab and Shift+Tab go through the
// targets: the screen's main action first (Continue, Spin, Play!), then the rest in reading
// order, the close button last; the arrows go to the nearest one in their direction. Enter or
// Space presses the one with the focus ring (a tap at its middle, so it does exactly what a
// tap does); with no ring they press the main action, or put the ring on the first stop of a
// screen that has none, so a key never buys or guesses unasked. Escape is the close button, or
// the screen's last stop (its Done) where it has none.
// A screen's own keys (processFlags.screenKeys) are heard first. The ring and the screen's
// key hints show only while the keyboard is in use, and a touch lets the ring go; a player
// reading aloud hears each target the focus moves to.
#include <string>
#include <vector>

#include "runtime/display/node.h"

namespace tessaly {

// Leads the runtime's keyboard here (once per runtime).
void installKeyboardPlay();

// The first stop of its screen, and what Enter presses while nothing has the ring; nothing
// that costs gold or lives.
void makeMainAction(rt::Node& target);
// The last stop of its screen: the close button.
void makeLastStop(rt::Node& target);

// The targets a tap could reach now, in Tab order.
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
