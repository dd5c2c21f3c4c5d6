#pragma once
// Music: one track at a time, streamed on the lowest free of channels 1–3, so that a track
// fading out and the one replacing it cross-fade on two channels.
#include <optional>
#include <string>

namespace tessaly {

// Starts "sounds/" + file when music is on. loops −1 repeats endlessly, anything else plays
// once; fadeIn in ms; fadeOut is how the previous track goes: absent = stopped at once,
// otherwise faded over that many ms. `bringingBack` marks a track returning after another;
// it changes nothing, since every track starts from its beginning, and its start time is
// recorded like every other's.
void playMusic(const std::string& file, int loops = 0, double fadeIn = 0, std::optional<double> fadeOut = std::nullopt,
               bool bringingBack = false);
// The next of audioState.gameMusic, once, with a 2000 ms fade-out of the previous track.
void playNextGameMusic();
// The progress screen's track brought back, e.g. after the store.
void restartMainMusic();
// Replaces the offers' track by the reading track, if the offers' track plays.
void turnOffLetsGetStartedMusic();

}  // namespace tessaly
