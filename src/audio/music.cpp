/*
 * Chooses which music track plays and on which channel. The other functions here go through
 * playMusic, which lets the old track fade or stops it, takes a channel for the new one, sets the
 * volume and then starts the stream. V holds the shared state: the current file, its channel, the
 * start times and the volume factor that reading aloud lowers.
 */
#include "audio/music.h"

#include <algorithm>

#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "base/variables.h"
#include "runtime/audio/audio.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

// The lowest free music channel. When all three are still busy (tracks replaced faster than
// they fade), the quietest of them gives way.
int musicChannelForNextTrack(rt::Audio& audio) {
  if (int channel = audio.findFreeChannel(kFirstMusicChannel, kLastMusicChannel)) return channel;
  int quietest = kFirstMusicChannel;
  for (int channel = kFirstMusicChannel + 1; channel <= kLastMusicChannel; ++channel) {
    // The strict comparison keeps the lowest channel on a tie. Gains of 0.4, 0.1 and 0.3 on
    // channels 1 to 3 give up channel 2.
    if (audio.gain(channel) < audio.gain(quietest)) quietest = channel;
  }
  audio.stop(quietest);
  return quietest;
}

// The two lists run in parallel: the time at an index belongs to the file name at the same index,
// so they must grow together. A file played again overwrites its time and adds no second entry.
void recordStartTime(const std::string& file, double now) {
  auto it = std::find(V.lastMusicFilenames.begin(), V.lastMusicFilenames.end(), file);
  if (it == V.lastMusicFilenames.end()) {
    V.lastMusicFilenames.push_back(file);
    V.lastMusicStartTimes.push_back(now);
    return;
  }
  V.lastMusicStartTimes[static_cast<std::size_t>(it - V.lastMusicFilenames.begin())] = now;
}

}  // namespace

void playMusic(const std::string& file, int loops, double fadeIn, std::optional<double> fadeOut,
               bool /*bringingBack*/) {
  // With music off nothing is recorded either, so V.currentMusic still names the last track asked
  // for while music was on.
  if (!(G.musicOn == 1.0)) return;
  auto& app = rt::app();
  auto& audio = app.audio();
  V.currentMusic = file;
  if (V.musicChannel >= kFirstMusicChannel && V.musicChannel <= kLastMusicChannel) {
    // A fading track keeps its channel until it is silent, so the next one cross-fades with it.
    if (fadeOut) {
      audio.fadeOut(V.musicChannel, *fadeOut);
    } else {
      audio.stop(V.musicChannel);
    }
  }
  V.musicChannel = musicChannelForNextTrack(audio);
  // Includes V.musicDuck, so a track that starts while a text is being spoken starts at the
  // lowered level too.
  audio.setVolume(V.musicChannel, V.defaultMusicLevel * G.musicOn.number() * V.musicDuck);
  const std::string path = "sounds/" + file;
  V.lastMusicFilename = path;
  recordStartTime(file, app.loop().now());
  rt::Audio::Play how;
  how.channel = V.musicChannel;
  how.loops = loops == -1 ? -1 : 0;
  how.fadeIn = fadeIn;
  if (audio.playStream(path, how) == 0) {
    zprint('U', "Cannot play music ", path, ": ", audio.lastError());
    return;
  }
  zprint('U', "Play Music: ", path, ", V.musicChannel:", V.musicChannel);
}

void playNextGameMusic() {
  if (V.gameMusic.empty()) return;
  const int count = static_cast<int>(V.gameMusic.size());
  // The index counts from 1 and wraps: with three tracks, 0 gives 1, 2 gives 3, and 3 gives 1
  // again. The lookup below therefore subtracts 1.
  V.gameMusicIndex = V.gameMusicIndex % count + 1;
  playMusic(V.gameMusic[static_cast<std::size_t>(V.gameMusicIndex - 1)], 0, 0, 2000);
}

void restartMainMusic() { playMusic(V.progressScreenMusic, -1, 3000, 2000, true); }

void turnOffLetsGetStartedMusic() {
  if (V.currentMusic == V.moneyMusic) playMusic(V.readBibleMusic, -1, 3000, 2000, true);
}

}  // namespace tessaly
