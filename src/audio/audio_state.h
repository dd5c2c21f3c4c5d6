#pragma once
// Music, sound effects and reading aloud.
// Part of V (flow/variables.h); resetAudioState sets it back to these defaults at every start.
#include <cstdint>
#include <string>
#include <vector>

#include "base/display_refs.h"
#include "runtime/audio/sound.h"

namespace tessaly {

struct AudioState {
  // Music.
  double defaultMusicLevel = 0.6;
  std::vector<std::string> gameMusic;
  int gameMusicIndex = 1;
  std::string progressScreenMusic, moneyMusic, readBibleMusic;
  std::vector<std::string> lastMusicFilenames;
  std::vector<double> lastMusicStartTimes;
  std::string currentMusic;

  // Sound and music: the channel and file of the track last started, the firework and crowd
  // cycles, and the effects loaded by initSoundAndMusic (null when a file could not be read).
  int musicChannel = 0;              // 0: no track started yet
  std::string lastMusicFilename;     // resource path of the track last opened
  int fireworkSound = 0;             // position in the firework cycle of the last firework sound, 1 … 5
  double fireworkSoundTimer = -1e9;  // run-time clock of the last firework sound (long ago at start)
  int crowdCounter = 0;              // crowd sound last played, 1 … 3
  rt::SoundRef s_newselection, s_rightAnswer, s_wrongAnswerMusic, s_buzz, s_slidedown, s_harp, s_coins, s_woosh,
      s_woosh2, s_score, s_gong1, s_gong2, s_bomb, s_bolt, s_metal, s_horn, s_cashregister, s_thunder, s_crowd1,
      s_crowd2, s_crowdscream, s_fanfare;
  std::vector<rt::SoundRef> fireworkSounds;  // fireworkSounds[1] … [4]; index 0 unused
  // The progress screen's title and the place it returns to after the whole Bible is finished.
  NodeRef progressTitle_D;
  float progressTitleHomeX = 0, progressTitleHomeY = 0;

  // Reading aloud.
  std::vector<std::string> speechQueue;  // utterances waiting to be spoken, oldest first
  int speechChannel = 0;                 // the channel speaking now, 0 when silent
  std::uint64_t speechTurn = 0;          // counts utterances started, so a stopped one's end is ignored
  double musicDuck = 1;                  // the music's level factor: lowered while speech plays
};

extern AudioState audioState;

void resetAudioState();

}  // namespace tessaly
