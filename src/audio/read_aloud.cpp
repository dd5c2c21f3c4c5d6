/*
 * Speaks queued texts one at a time and lowers the music meanwhile. readAloud adds to the queue
 * and calls speakNext, which starts an utterance if none is running; its completion calls
 * finished, which calls speakNext again until the queue is empty. The turn counter ties each
 * completion to its utterance, so one that was stopped can't move the queue on.
 */
#include "audio/read_aloud.h"

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "base/diagnostics.h"
#include "runtime/audio/audio.h"
#include "runtime/audio/speech.h"
#include "runtime/core/trace.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

constexpr double kSpeechLevel = 1;
// Speech must be understood over the music: the music drops to this share while it plays.
constexpr double kMusicUnderSpeech = 0.3;

void setMusicUnder(double factor) {
  // Kept even with no track playing, since playMusic multiplies it into the next track's level.
  audioState.musicDuck = factor;
  auto& audio = rt::app().audio();
  const double level = audioState.defaultMusicLevel * G.musicOn.number() * factor;
  // Only the track playing now: one fading out keeps its own way down.
  if (audioState.musicChannel >= kFirstMusicChannel && audioState.musicChannel <= kLastMusicChannel &&
      audio.active(audioState.musicChannel))
    audio.setVolume(audioState.musicChannel, level);
}

void speakNext();

void finished(std::uint64_t turn) {
  if (turn != audioState.speechTurn) return;  // stopped and replaced meanwhile
  audioState.speechChannel = 0;
  speakNext();
}

void speakNext() {
  // One call starts at most one utterance: a set channel ends the loop, while a text that can't be
  // rendered or played is dropped and the next one tried.
  while (!audioState.speechQueue.empty() && audioState.speechChannel == 0) {
    const std::string text = audioState.speechQueue.front();
    audioState.speechQueue.erase(audioState.speechQueue.begin());
    rt::SoundRef sound = rt::app().speech().render(text);
    if (!sound) {
      zprint('U', "Nothing to say for: ", text);
      continue;
    }
    auto& audio = rt::app().audio();
    const int channel = audio.findFreeChannel(kFirstSoundChannel, kLastSoundChannel);
    if (channel == 0) {
      zprint('U', "No free channel to speak on");
      audioState.speechQueue.clear();
      break;
    }
    const std::uint64_t turn = ++audioState.speechTurn;
    audio.setVolume(channel, kSpeechLevel);
    rt::Audio::Play how;
    how.channel = channel;
    how.onComplete = [turn](const rt::Audio::Completion&) { finished(turn); };
    if (audio.play(sound, how) == 0) continue;
    audioState.speechChannel = channel;
    setMusicUnder(kMusicUnderSpeech);
    rt::trace("speak", text);
  }
  // The channel is still 0 here only when nothing is left to speak. Between two utterances the
  // music therefore stays low instead of rising for a moment.
  if (audioState.speechChannel == 0 && audioState.musicDuck != 1) setMusicUnder(1);
}

}  // namespace

bool readAloudAvailable() { return rt::hasApp() && rt::app().speech().available(); }

bool readingAloud() { return G.readAloud == 1.0 && readAloudAvailable(); }

void setReadAloud(bool on) {
  G.readAloud = on ? 1 : 0;
  saveGame();
  if (!on) stopReadingAloud();
}

void readAloud(const std::string& text) {
  if (text.empty() || !readingAloud()) return;
  audioState.speechQueue.push_back(text);
  speakNext();
}

void readAloudNow(const std::string& text) {
  if (text.empty() || !readingAloud()) return;
  stopReadingAloud();
  readAloud(text);
}

void stopReadingAloud() {
  audioState.speechQueue.clear();
  if (audioState.speechChannel != 0) {
    // The turn moves on before the stop, so a completion reported from within stop would already
    // be stale.
    ++audioState.speechTurn;  // its end, when it comes, starts nothing
    rt::app().audio().stop(audioState.speechChannel);
    audioState.speechChannel = 0;
  }
  if (audioState.musicDuck != 1) setMusicUnder(1);
}

}  // namespace tessaly
