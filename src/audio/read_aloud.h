#pragma once
// Reading aloud, for players without sight of the screen: utterances are rendered by the
// runtime's speech engine and played one after another on an effect channel, with the
// music lowered while one plays. Off unless the player turns it on (G.readAloud).
#include <string>

namespace tessaly {

bool readAloudAvailable();
// The setting is on and an engine is there.
bool readingAloud();
void setReadAloud(bool on);

// Speaks `text` after what is already queued (when reading aloud is on).
void readAloud(const std::string& text);
// Drops what plays and what waits, then speaks `text`: only the newest matters (a focus moved).
void readAloudNow(const std::string& text);
void stopReadingAloud();

}  // namespace tessaly
