/*
 * Turns mp3 data, from a path or from shared bytes, into 16-bit stereo frames through mpg123. Both
 * open() overloads take a handle from newHandle(), attach their source and pass it to
 * finishOpen(), which settles the length and builds the stream. Exact lengths of files go into a
 * table under a mutex, so a later exact open of an unchanged file skips the scan. read() and
 * rewind() then move the handle's single decoding position.
 */
#include "runtime/audio/mp3_stream.h"

#include <mpg123.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <string>
#include <unordered_map>

namespace rt {

namespace {

// Bytes in memory read as a file: mpg123 reads and seeks through them with the two below.
struct MemoryReader {
  std::shared_ptr<const Mp3Bytes> bytes;
  std::size_t at = 0;
};

mpg123_ssize_t readMemory(void* io, void* out, std::size_t count) {
  auto& reader = *static_cast<MemoryReader*>(io);
  // seekMemory refuses targets outside the bytes, so `at` never exceeds the size and the
  // subtraction cannot wrap. At the end n is 0, which mpg123 takes as the end of the file.
  const std::size_t n = std::min(count, reader.bytes->size() - reader.at);
  if (n > 0) std::memcpy(out, reader.bytes->data() + reader.at, n);
  reader.at += n;
  return static_cast<mpg123_ssize_t>(n);
}

off_t seekMemory(void* io, off_t offset, int whence) {
  auto& reader = *static_cast<MemoryReader*>(io);
  const auto size = static_cast<off_t>(reader.bytes->size());
  off_t from = 0;
  switch (whence) {
    case SEEK_SET: from = 0; break;
    case SEEK_CUR: from = static_cast<off_t>(reader.at); break;
    case SEEK_END: from = size; break;
    default: return -1;
  }
  // With 1000 bytes and SEEK_END, from is 1000, so offsets from -1000 to 0 pass. Landing exactly
  // on the size is allowed; the next read then gives 0 bytes.
  if (offset < -from || offset > size - from) return -1;
  reader.at = static_cast<std::size_t>(from + offset);
  return from + offset;
}

}  // namespace

struct Mp3Stream::Handle {
  mpg123_handle* mh = nullptr;
  // mpg123 keeps a pointer to this member, so its address must not change while mh is open. Moving
  // the unique_ptr that owns the Handle leaves it in place.
  MemoryReader memory;  // the source of a stream over bytes in memory
  // The body runs before the members are destroyed, so the bytes are still there while mpg123
  // closes.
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

// The error_code overloads make a missing or unreadable file return false instead of throwing.
bool stamp(const std::filesystem::path& path, std::uintmax_t& size, std::filesystem::file_time_type& time) {
  std::error_code ec;
  size = std::filesystem::file_size(path, ec);
  if (ec) return false;
  time = std::filesystem::last_write_time(path, ec);
  return !ec;
}

// 0 means unknown: the file cannot be examined, has no entry, or its size or time differs from the
// stored ones. The file is examined before locking, so slow disk access does not hold up other
// threads.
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
  // A length of 0 would read back as unknown, so it is not stored. A changed file's old entry is
  // overwritten under the same path.
  if (frames <= 0 || !stamp(path, size, time)) return;
  std::lock_guard lock(lengthsMutex);
  lengths[path.string()] = {size, time, frames};
}

}  // namespace

Mp3Stream::Mp3Stream(std::unique_ptr<Handle> handle, std::int64_t frames, bool exact)
    : handle_(std::move(handle)), frames_(frames), exact_(exact) {}

Mp3Stream::~Mp3Stream() = default;

std::unique_ptr<Mp3Stream::Handle> Mp3Stream::newHandle(std::string& error) {
  initOnce();
  int err = MPG123_OK;
  auto handle = std::make_unique<Handle>();
  handle->mh = mpg123_new(nullptr, &err);
  if (!handle->mh) {
    error = std::string("mp3: ") + mpg123_plain_strerror(err);
    return nullptr;
  }
  // Gapless decoding trims the encoder's delay and padding where the file records them, which
  // would otherwise be heard as silence between looped passes.
  mpg123_param(handle->mh, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0);
  // One output format whatever the file holds: mpg123 converts rate and channel count.
  mpg123_format_none(handle->mh);
  mpg123_format(handle->mh, kAudioRate, MPG123_STEREO, MPG123_ENC_SIGNED_16);
  return handle;
}

std::unique_ptr<Mp3Stream> Mp3Stream::open(const std::filesystem::path& path, std::string& error, bool exact) {
  auto handle = newHandle(error);
  if (!handle) return nullptr;
  if (mpg123_open(handle->mh, path.c_str()) != MPG123_OK) {
    error = "mp3: cannot open " + path.string() + ": " + mpg123_strerror(handle->mh);
    return nullptr;
  }
  const std::int64_t known = exact ? knownLength(path) : 0;
  auto stream = finishOpen(std::move(handle), path.string(), error, exact, known);
  // Only a length that came from a fresh scan is stored; a known one is already in the table.
  if (stream && exact && known <= 0) rememberLength(path, stream->frames());
  return stream;
}

std::unique_ptr<Mp3Stream> Mp3Stream::open(std::shared_ptr<const Mp3Bytes> bytes, const std::string& name,
                                           std::string& error, bool exact) {
  if (!bytes) {
    error = "mp3: no bytes for " + name;
    return nullptr;
  }
  auto handle = newHandle(error);
  if (!handle) return nullptr;
  handle->memory.bytes = std::move(bytes);
  // The reader functions must be in place before the handle is opened, as opening may already
  // read. No cleanup function is given because the Handle owns the reader.
  if (mpg123_replace_reader_handle(handle->mh, readMemory, seekMemory, nullptr) != MPG123_OK ||
      mpg123_open_handle(handle->mh, &handle->memory) != MPG123_OK) {
    error = "mp3: cannot open " + name + ": " + mpg123_strerror(handle->mh);
    return nullptr;
  }
  return finishOpen(std::move(handle), name, error, exact, 0);
}

std::unique_ptr<Mp3Stream> Mp3Stream::finishOpen(std::unique_ptr<Handle> handle, const std::string& name,
                                                 std::string& error, bool exact, std::int64_t length) {
  if (!exact) {
    // The first frame's header says whether this is mp3 at all.
    long rate = 0;
    int channels = 0, encoding = 0;
    if (mpg123_getformat(handle->mh, &rate, &channels, &encoding) != MPG123_OK) {
      error = "mp3: cannot read " + name + ": " + mpg123_strerror(handle->mh);
      return nullptr;
    }
    // Taken before the handle is moved away below. A negative result, when no length can be told,
    // becomes 0.
    const off_t estimate = mpg123_length(handle->mh);
    return std::unique_ptr<Mp3Stream>(
        new Mp3Stream(std::move(handle), estimate > 0 ? static_cast<std::int64_t>(estimate) : 0, false));
  }
  if (length <= 0) {
    // Only a scan gives the exact length of every kind of file (a header's is an estimate for
    // some); it reads the whole file, so each track file is scanned once per run.
    if (mpg123_scan(handle->mh) != MPG123_OK) {
      error = "mp3: cannot read " + name + ": " + mpg123_strerror(handle->mh);
      return nullptr;
    }
    length = static_cast<std::int64_t>(mpg123_length(handle->mh));
  }
  // Also catches a negative error result from mpg123_length, so a stream marked exact has at least
  // one frame.
  if (length <= 0) {
    error = "mp3: no audio in " + name;
    return nullptr;
  }
  return std::unique_ptr<Mp3Stream>(new Mp3Stream(std::move(handle), length, true));
}

std::int64_t Mp3Stream::read(std::int16_t* out, std::int64_t count) {
  std::int64_t got = 0;
  while (got < count) {
    std::size_t done = 0;
    // mpg123 counts in bytes and a stereo frame takes 4, so 4096 missing frames ask for 16384
    // bytes.
    const std::size_t want = static_cast<std::size_t>(count - got) * kAudioChannels * sizeof(std::int16_t);
    const int rc = mpg123_read(handle_->mh, reinterpret_cast<unsigned char*>(out + got * kAudioChannels), want, &done);
    // Counted before rc is looked at, since a call can deliver its last frames together with a
    // code that ends the loop.
    got += static_cast<std::int64_t>(done / (kAudioChannels * sizeof(std::int16_t)));
    if (rc == MPG123_NEW_FORMAT) continue;  // announced once at the start; the format is the one we fixed
    if (rc != MPG123_OK) break;             // MPG123_DONE at the end, or a damaged frame
    if (done == 0) break;
  }
  return got;
}

// mpg123_seek returns the position reached, or a negative error, so 0 means the start was reached.
bool Mp3Stream::rewind() { return mpg123_seek(handle_->mh, 0, SEEK_SET) == 0; }

std::vector<std::int16_t> decodeWholeMp3(const std::filesystem::path& path, std::string& error) {
  auto stream = Mp3Stream::open(path, error, false);
  if (!stream) return {};
  std::vector<std::int16_t> samples;
  // Only a starting size, as frames() is an estimate here or 0; the vector grows past it when
  // needed.
  samples.reserve(static_cast<std::size_t>(stream->frames() + kAudioRate / 10) * kAudioChannels);
  constexpr std::int64_t kPiece = 16384;
  for (;;) {
    const std::size_t at = samples.size();
    // Grows by a full piece, then is cut back to what arrived. For 20000 frames the first round
    // keeps 16384 and the second 3616, which is short of a piece and ends the loop.
    samples.resize(at + static_cast<std::size_t>(kPiece) * kAudioChannels);
    const std::int64_t got = stream->read(samples.data() + at, kPiece);
    samples.resize(at + static_cast<std::size_t>(got) * kAudioChannels);
    if (got < kPiece) break;
  }
  samples.shrink_to_fit();
  if (samples.empty()) error = "mp3: no audio in " + path.string();
  return samples;
}

}  // namespace rt
