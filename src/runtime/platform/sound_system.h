#pragma once
// The platform's sound libraries, as the desktop needs them.
namespace rt {

// ALSA prints its own lines to the terminal while SDL looks for a sound card, eight of them
// when there is none. The game says once, in its own words, that it plays without sound, so
// these are kept off the terminal.
void keepSoundLibrariesQuiet();

}  // namespace rt
