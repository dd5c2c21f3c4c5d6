#pragma once
// One mp3 file opened for decoding a piece at a time, always as 44.1 kHz stereo 16-bit
// (mpg123 converts other rates and mono on the way). Music plays from such a stream, so a
// track costs the decoder's state, not its whole decoded length.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/sound.h"

namespace rt {

class Mp3Stream {
 public:
  // Null, with the reason in `error`, when the file cannot be opened or is not mp3.
  static std::unique_ptr<Mp3Stream> open(const std::filesystem::path& path, std::string& error);
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  // Frames in one pass through the file (exact: the file is scanned the first time it is
  // opened in a run; later opens reuse that length).
  std::int64_t frames() const { return frames_; }
  // Decodes up to `count` frames into `out` (interleaved stereo); fewer only at the end.
  std::int64_t read(std::int16_t* out, std::int64_t count);
  // Back to the first frame; false when the decoder cannot seek.
  bool rewind();

 private:
  struct Handle;
  explicit Mp3Stream(std::unique_ptr<Handle> handle, std::int64_t frames);
  std::unique_ptr<Handle> handle_;
  std::int64_t frames_ = 0;
};

// The whole file decoded into memory (interleaved stereo); empty with `error` set on failure.
std::vector<std::int16_t> decodeWholeMp3(const std::filesystem::path& path, std::string& error);

}  // namespace rt
