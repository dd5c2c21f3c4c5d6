#include "runtime/audio/sdl_output.h"

#include <SDL.h>

#include "runtime/audio/mp3_stream.h"

namespace rt {

std::unique_ptr<SdlOutput> SdlOutput::open(Pull pull, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = std::string("audio: no audio system: ") + SDL_GetError();
    return nullptr;
  }
  std::unique_ptr<SdlOutput> output(new SdlOutput(std::move(pull)));
  SDL_AudioSpec want{};
  want.freq = kAudioRate;
  want.format = AUDIO_F32SYS;
  want.channels = kAudioChannels;
  want.samples = 512;  // ~12 ms: with the feeder's lead, effects still start on their frame
  want.callback = &SdlOutput::callback;
  want.userdata = output.get();
  SDL_AudioSpec have{};
  // No allowed changes: SDL converts our format to the device's.
  output->device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  if (output->device_ == 0) {
    error = std::string("audio: no audio device: ") + SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  SDL_PauseAudioDevice(output->device_, 0);
  return output;
}

SdlOutput::~SdlOutput() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);  // waits for a running callback to finish
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlOutput::callback(void* self, unsigned char* stream, int bytes) {
  auto* out = reinterpret_cast<float*>(stream);
  const int frames = bytes / static_cast<int>(sizeof(float) * kAudioChannels);
  static_cast<SdlOutput*>(self)->pull_(out, frames);
}

}  // namespace rt
