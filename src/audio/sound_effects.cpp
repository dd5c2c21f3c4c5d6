/*
 * Loads the effects into audioState and plays them, each on a free channel of 4–32. playSound and
 * displayScore check the sound switch and choose a level, then start finds the channel, sets its
 * volume and plays. Effects must be loaded first: a null one passes silently. Read-aloud speech
 * draws on the same channels.
 */
#include "audio/sound_effects.h"

#include <string>

#include "audio/audio_state.h"
#include "base/diagnostics.h"
#include "runtime/audio/audio.h"
#include "runtime/core/trace.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

constexpr double kSoundLevel = 0.85;

// A failed load is logged and returned as null, so one bad file doesn't keep the others from
// loading.
rt::SoundRef load(const std::string& file) {
  auto& audio = rt::app().audio();
  rt::SoundRef sound = audio.loadSound(file);
  if (!sound) zprint('U', "Cannot load sound ", file, ": ", audio.lastError());
  return sound;
}

void setVolumes(int first, int last, double volume) {
  auto& audio = rt::app().audio();
  for (int channel = first; channel <= last; ++channel) audio.setVolume(channel, volume);
}

// Starts an effect on the lowest free effect channel at `volume`; the volume is set first so
// that no sample plays at the channel's previous level.
void start(const rt::SoundRef& sound, double volume) {
  auto& audio = rt::app().audio();
  if (!sound) return;  // its file was missing: plays nothing
  const int channel = audio.findFreeChannel(kFirstSoundChannel, kLastSoundChannel);
  // Channel 0 means that all 29 effect channels are busy; the new effect is dropped rather than
  // cutting another off.
  if (channel == 0) {
    zprint('U', "No free sound channel for ", sound->name);
    return;
  }
  audio.setVolume(channel, volume);
  if (audio.play(sound, {.channel = channel}) == 0) {
    zprint('U', "Cannot play ", sound->name, ": ", audio.lastError());
    return;
  }
  zprint('U', "SOUND CHANNEL:", channel, " ", sound->name);
  rt::trace("sound", sound->name);
}

}  // namespace

void initSoundAndMusic() {
  // This is a starting level for all three channels; playMusic sets its own channel's again for
  // each track.
  setMusicVolume(G.musicOn.number() * audioState.defaultMusicLevel);
  loadSoundEffects();
}

void loadSoundEffects() {
  audioState.s_newselection = load("sounds/newselection2.mp3");
  audioState.s_rightAnswer = load("sounds/m1199_11.mp3");
  audioState.s_wrongAnswerMusic = load("sounds/wronganswermusic.mp3");
  audioState.s_buzz = load("sounds/buzz.mp3");
  audioState.s_slidedown = load("sounds/slidedown.mp3");
  audioState.s_harp = load("sounds/harp.mp3");
  audioState.s_coins = load("sounds/coins.mp3");
  audioState.s_woosh = load("sounds/swipe1.mp3");
  audioState.s_woosh2 = load("sounds/distant-metal-ding-whoosh_swap.mp3");
  audioState.s_score = load("sounds/scorebeep3.mp3");
  audioState.s_gong1 = load("sounds/gong-a.mp3");
  audioState.s_gong2 = load("sounds/gong-b.mp3");
  audioState.s_bomb = load("sounds/bomb.mp3");
  // Must follow the loading of s_rightAnswer, whose handle it shares.
  audioState.s_bolt = audioState.s_rightAnswer;  // the same file: decoded once
  audioState.s_metal = load("sounds/metal.mp3");
  audioState.s_horn = load("sounds/m1001_64.mp3");
  audioState.s_cashregister = load("sounds/cashregister.mp3");
  audioState.s_thunder = load("sounds/thunder2.mp3");
  audioState.s_crowd1 = load("sounds/newcrowd1.mp3");
  audioState.s_crowd2 = load("sounds/newcrowd2.mp3");
  audioState.s_crowdscream = load("sounds/newcrowdscream.mp3");
  // Starts the list afresh with a null at index 0, so the effects land on 1 to 4 and loading again
  // doesn't lengthen it.
  audioState.fireworkSounds = {nullptr};
  for (int i = 1; i <= 4; ++i)
    audioState.fireworkSounds.push_back(load("sounds/firework" + std::to_string(i) + ".mp3"));
  audioState.s_fanfare = load("sounds/m1328_52.mp3");
  zprint('U', "Total Audio Channels on this platform:", rt::Audio::kChannels);
}

void setMusicVolume(double volume) { setVolumes(kFirstMusicChannel, kLastMusicChannel, volume); }

// Holds on a channel only until the next effect or utterance there brings its own volume.
void setSoundVolume(double volume) { setVolumes(kFirstSoundChannel, kLastSoundChannel, volume); }

// Past the check the switch is exactly 1, so the level is 0.85 × factor: a factor of 0.75 gives
// 0.6375.
void playSound(const rt::SoundRef& sound, double factor) {
  if (!(G.soundOn == 1.0)) return;
  start(sound, kSoundLevel * factor * G.soundOn.number());
}

void displayScore() {
  if (!(G.soundOn == 1.0)) return;
  start(audioState.s_score, 1);
}

}  // namespace tessaly
