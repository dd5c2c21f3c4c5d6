#include "runtime/audio/mp3_stream.h"

#include <mpg123.h>

#include <mutex>
#include <string>
#include <unordered_map>

namespace rt {

struct Mp3Stream::Handle {
  mpg123_handle* mh = nullptr;
  ~Handle() {
    if (!mh) return;
    mpg123_close(mh);
    mpg123_delete(mh);
  }
};

namespace {

void initOnce() {
  static std::once_flag once;
  std::call_once(once, [] { mpg123_init(); });  // a no-op in newer mpg123, required by older ones
}

// Exact lengths of the files scanned so far, with the file's size and time to notice a change.
struct KnownLength {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  std::int64_t frames = 0;
};
std::mutex lengthsMutex;
std::unordered_map<std::string, KnownLength> lengths;

bool stamp(const std::filesystem::path& path, std::uintmax_t& size, std::filesystem::file_time_type& time) {
  std::error_code ec;
  size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  time = std::filesystem::last_write_time(path, ec);
  return !ec;
}

std::int64_t knownLength(const std::filesystem::path& path) {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  if (!stamp(path, size, time)) return 0;
  std::lock_guard lock(lengthsMutex);
  auto it = lengths.find(path.string());
  return it != lengths.end() && it->second.size == size && it->second.time == time ? it->second.frames : 0;
}

void rememberLength(const std::filesystem::path& path, std::int64_t frames) {
  std::uintmax_t size = 0;
  std::filesystem::file_time_type time;
  if (frames <= 0 || !stamp(path, size, time)) return;
  std::lock_guard lock(lengthsMutex);
  lengths[path.string()] = {size, time, frames};
}

}  // namespace

Mp3Stream::Mp3Stream(std::unique_ptr<Handle> handle, std::int64_t frames)
    : handle_(std::move(handle)), frames_(frames) {}

Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::filesystem::path& path, std::string& error) {
  initOnce();
  int err = MPG123_OK;
  auto handle = std::make_unique<Handle>();
  handle->mh = mpg123_new(nullptr, &err);
  if (!handle->mh) {
    error = std::string("mp3: ") + mpg123_plain_strerror(err);
    return nullptr;
  }
  mpg123_param(handle->mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // One output format whatever the file holds: mpg123 converts rate and channel count.
  mpg123_format_none(handle->mh);
  mpg123_format(handle->mh, kAudioRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  if (mpg123_open(handle->mh, path.c_str()) != MPG123_OK) {
    error = "mp3: cannot open " + path.string() + ": " + mpg123_strerror(handle->mh);
    return nullptr;
  }
  std::int64_t length = knownLength(path);
  if (length <= 0) {
    // Only a scan gives the exact length of every kind of file (a header's is an estimate for
    // some); it reads the whole file, so each track is scanned once per run.
    if (mpg123_scan(handle->mh) != MPG123_OK) {
      error = "mp3: cannot read " + path.string() + ": " + mpg123_strerror(handle->mh);
      return nullptr;
    }
    length = static_cast<std::int64_t>(mpg123_length(handle->mh));
    rememberLength(path, length);
  }
  if (length <= 0) {
    error = "mp3: no audio in " + path.string();
    return nullptr;
  }
  return std::unique_ptr<Mp3Stream>(new Mp3Stream(std::move(handle), static_cast<std::int64_t>(length)));
}

std::int64_t Mp3Stream::read(std::int16_t* out, std::int64_t count) {
  std::int64_t got = 0;
  while (got < count) {
    std::size_t done = 0;
    const std::size_t want = static_cast<std::size_t>(count - got) * kAudioChannels * sizeof(std::int16_t);
    const int rc = mpg123_read(handle_->mh, reinterpret_cast<unsigned char*>(out + got * kAudioChannels), want, &done);
    got += static_cast<std::int64_t>(done / (kAudioChannels * sizeof(std::int16_t)));
    if (rc == MPG123_NEW_FORMAT) continue;  // announced once at the start; the format is the one we fixed
    if (rc != MPG123_OK) break;             // MPG123_DONE at the end, or a damaged frame
    if (done == 0) break;
  }
  return got;
}

bool Mp3Stream::rewind() { return mpg123_seek(handle_->mh, 0, SEEK_SET) == 0; }

std::vector<std::int16_t> decodeWholeMp3(const std::filesystem::path& path, std::string& error) {
  auto stream = Mp3Stream::open(path, error);
  if (!stream) return {};
  std::vector<std::int16_t> samples(static_cast<std::size_t>(stream->frames()) * kAudioChannels);
  const std::int64_t got = stream->read(samples.data(), stream->frames());
  samples.resize(static_cast<std::size_t>(got) * kAudioChannels);
  if (samples.empty()) error = "mp3: no audio in " + path.string();
  return samples;
}

}  // namespace rt
