#pragma once
// The platform's audio output: SDL pulls 44.1 kHz stereo floats from a callback on its own
// thread; SDL converts to whatever the hardware wants.
#include <functional>
#include <memory>
#include <string>

namespace rt {

class SdlOutput {
 public:
  using Pull = std::function<void(float* out, int frames)>;
  // Null, with the reason in `error`, when there is no audio device.
  static std::unique_ptr<SdlOutput> open(Pull pull, std::string& error);
  ~SdlOutput();
  SdlOutput(const SdlOutput&) = delete;
  SdlOutput& operator=(const SdlOutput&) = delete;

 private:
  explicit SdlOutput(Pull pull) : pull_(std::move(pull)) {}
  static void callback(void* self, unsigned char* stream, int bytes);
  Pull pull_;
  unsigned device_ = 0;
};

}  // namespace rt
