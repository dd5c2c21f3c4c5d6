#pragma once
// One mp3 file, or its bytes in memory, opened for decoding a piece at a time, always as
// 44.1 kHz stereo 16-bit (mpg123 converts other rates and mono on the way). Music plays from
// a stream over its file and each play of an effect from one over the effect's bytes, so a
// sound playing costs the decoder's state, not its whole decoded length.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/sound.h"

namespace rt {

class Mp3Stream {
 public:
  // Null, with the reason in `error`, when the file cannot be opened or is not mp3. With
  // `exact`, the length is exact (the file is scanned the first time it is opened in a run;
  // later opens reuse that length); without, only the header is read and frames() is the
  // header's estimate, or 0 when it gives none.
  static std::unique_ptr<Mp3Stream> open(const std::filesystem::path& path, std::string& error, bool exact = true);
  // The same over bytes in memory, which the stream shares (and keeps) while it is open;
  // `name` names them in errors. With `exact` they are scanned (cheap: they are in memory).
  static std::unique_ptr<Mp3Stream> open(std::shared_ptr<const Mp3Bytes> bytes, const std::string& name,
                                         std::string& error, bool exact);
  ~Mp3Stream();
  Mp3Stream(const Mp3Stream&) = delete;
  Mp3Stream& operator=(const Mp3Stream&) = delete;

  // Frames in one pass through the file.
  std::int64_t frames() const { return frames_; }
  bool exactLength() const { return exact_; }
  // Decodes up to `count` frames into `out` (interleaved stereo); fewer only at the end.
  std::int64_t read(std::int16_t* out, std::int64_t count);
  // Back to the first frame; false when the decoder cannot seek.
  bool rewind();

 private:
  struct Handle;
  Mp3Stream(std::unique_ptr<Handle> handle, std::int64_t frames, bool exact);
  // A decoder set to the one output format; null with `error` set when none can be made.
  static std::unique_ptr<Handle> newHandle(std::string& error);
  // Reads the first frame's header (and with `exact` scans the whole stream) of a handle
  // whose source is open; `length` is a known exact length, or 0.
  static std::unique_ptr<Mp3Stream> finishOpen(std::unique_ptr<Handle> handle, const std::string& name,
                                               std::string& error, bool exact, std::int64_t length);
  std::unique_ptr<Handle> handle_;
  std::int64_t frames_ = 0;
  bool exact_ = true;
};

// The whole file decoded into memory (interleaved stereo) in one pass, without a scan; empty
// with `error` set on failure.
std::vector<std::int16_t> decodeWholeMp3(const std::filesystem::path& path, std::string& error);

}  // namespace rt
