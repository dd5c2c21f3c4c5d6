#pragma once
// Sound effects and the two volume switches. Channels 1–3 carry music and 4–32 effects, so
// that switching one of them off or on never touches the other.
#include "runtime/audio/sound.h"

namespace tessaly {

inline constexpr int kFirstMusicChannel = 1, kLastMusicChannel = 3;
inline constexpr int kFirstSoundChannel = 4, kLastSoundChannel = 32;

// Sets the music channels to G.musicOn × the music level and loads every effect (once per start).
void initSoundAndMusic();
void loadSoundEffects();             // the effects alone
void setMusicVolume(double volume);  // channels 1–3
void setSoundVolume(double volume);  // channels 4–32
// Plays a loaded effect once at 0.85 × factor, when sound is on.
void playSound(const rt::SoundRef& sound, double factor = 1);
// The score tick: audioState.s_score at full volume, when sound is on.
void displayScore();

}  // namespace tessaly
