/*
 * Plays one music track at a time on channels 1–3. playMusic is the single way in: it lets the old
 * track go, picks a channel, sets the level and then opens the stream, while the other calls only
 * choose the file, the loops and the fades. The state remembers the channel of the last request,
 * which the next request needs to end that track.
 */
#include "audio/music.h"

#include <algorithm>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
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
  // The comparison is strict, so equal gains leave the lowest channel chosen.
  for (int channel = kFirstMusicChannel + 1; channel <= kLastMusicChannel; ++channel) {
    if (audio.gain(channel) < audio.gain(quietest)) quietest = channel;
  }
  audio.stop(quietest);
  return quietest;
}

// The two lists run in parallel: the time at an index belongs to the file at that index, so they
// must grow together. A file played again only has its time replaced.
void recordStartTime(const std::string& file, double now) {
  auto it = std::find(audioState.lastMusicFilenames.begin(), audioState.lastMusicFilenames.end(), file);
  if (it == audioState.lastMusicFilenames.end()) {
    audioState.lastMusicFilenames.push_back(file);
    audioState.lastMusicStartTimes.push_back(now);
    return;
  }
  audioState.lastMusicStartTimes[static_cast<std::size_t>(it - audioState.lastMusicFilenames.begin())] = now;
}

}  // namespace

void playMusic(const std::string& file, int loops, double fadeIn, std::optional<double> fadeOut,
               bool /*bringingBack*/) {
  if (!(G.musicOn == 1.0)) return;
  auto& app = rt::app();
  auto& audio = app.audio();
  audioState.currentMusic = file;
  if (audioState.musicChannel >= kFirstMusicChannel && audioState.musicChannel <= kLastMusicChannel) {
    // A fading track keeps its channel until it is silent, so the next one cross-fades with it.
    if (fadeOut) {
      audio.fadeOut(audioState.musicChannel, *fadeOut);
    } else {
      audio.stop(audioState.musicChannel);
    }
  }
  audioState.musicChannel = musicChannelForNextTrack(audio);
  // The duck factor is part of the level, so a track started during speech starts lowered: 0.6 × 1
  // × 0.3 = 0.18.
  audio.setVolume(audioState.musicChannel, audioState.defaultMusicLevel * G.musicOn.number() * audioState.musicDuck);
  const std::string path = "sounds/" + file;
  audioState.lastMusicFilename = path;
  recordStartTime(file, app.loop().now());
  rt::Audio::Play how;
  how.channel = audioState.musicChannel;
  how.loops = loops == -1 ? -1 : 0;
  how.fadeIn = fadeIn;
  if (audio.playStream(path, how) == 0) {
    zprint('U', "Cannot play music ", path, ": ", audio.lastError());
    return;
  }
  zprint('U', "Play Music: ", path, ", V.musicChannel:", audioState.musicChannel);
}

void playNextGameMusic() {
  if (audioState.gameMusic.empty()) return;
  const int count = static_cast<int>(audioState.gameMusic.size());
  // The index counts from 1 and moves before playing: with three tracks 1 gives 2, 2 gives 3 and 3
  // gives 1. The modulo also brings an index left from a longer list back into range.
  audioState.gameMusicIndex = audioState.gameMusicIndex % count + 1;
  playMusic(audioState.gameMusic[static_cast<std::size_t>(audioState.gameMusicIndex - 1)], 0, 0, 2000);
}

void restartMainMusic() { playMusic(audioState.progressScreenMusic, -1, 3000, 2000, true); }

void turnOffLetsGetStartedMusic() {
  if (audioState.currentMusic == audioState.moneyMusic) playMusic(audioState.readBibleMusic, -1, 3000, 2000, true);
}

}  // namespace tessaly
