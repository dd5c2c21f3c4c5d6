// Builds without a speech engine: reading aloud reports itself unavailable.
#include "runtime/audio/speech.h"

namespace rt {

namespace {

class NoSpeech final : public Speech {
 public:
  bool available() override { return false; }
  SoundRef render(const std::string&) override { return nullptr; }
};

}  // namespace

std::unique_ptr<Speech> makeSpeech() { return std::make_unique<NoSpeech>(); }

}  // namespace rt
