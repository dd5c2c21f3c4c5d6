#pragma once
// Text to speech, rendered into an effect the mixer plays like any other, so the game's
// volumes and its lowering of the music while speech plays apply to it. The engine starts
// on first use; a machine without one reports itself unavailable and renders nothing.
#include <memory>
#include <string>

#include "runtime/audio/sound.h"

namespace rt {

class Speech {
 public:
  virtual ~Speech() = default;
  // Whether an engine is present and started (starting it the first time).
  virtual bool available() = 0;
  // The text spoken (named by the text), at the mixer's rate and layout; null without an engine or for a text
  // that says nothing.
  virtual SoundRef render(const std::string& text) = 0;
};

// espeak-ng when the build has it (TESSALY_HAVE_ESPEAK), else an engine that is unavailable.
std::unique_ptr<Speech> makeSpeech();

}  // namespace rt
