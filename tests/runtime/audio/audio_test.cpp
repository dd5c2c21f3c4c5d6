// The audio runtime on the null device: channels, lengths, loops, fades and completions on
// the virtual clock, and the mixer's real output for streamed and whole sounds.
#include "runtime/audio/audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string>
#include <thread>
#include <vector>

#include "runtime/audio/mixer.h"
#include "runtime/audio/mp3_stream.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

// Checks sound playback without a sound card, in two ways. Most tests use the application's audio
// on the null device, where advance moves the clock, channels come free at computed times and the
// callback from record() collects the completions in ends. The other two look at samples: one
// pulls them from an Audio of its own in real time, the other calls the mixer directly. Both
// compare them with the same file decoded in one go.
constexpr const char* kBeep = "sounds/scorebeep3.mp3";
constexpr const char* kJingle = "sounds/m1001_64.mp3";  // a short track, ~5.5 s

class AudioTest : public HeadlessTest {
 protected:
  rt::Audio& audio() { return app().audio(); }
  // EXPECT is used because ASSERT cannot leave a function that returns a value. After a failed
  // load the test goes on with an empty reference.
  rt::SoundRef load(const char* name) {
    auto sound = audio().loadSound(name);
    EXPECT_TRUE(sound) << audio().lastError();
    return sound;
  }
  // A frame holds one sample for each channel, so the number of channels does not enter into the
  // length.
  static double lengthMs(const rt::Sound& s) { return static_cast<double>(s.frames()) * 1000.0 / rt::kAudioRate; }
  std::vector<rt::Audio::Completion> ends;
  // The callback writes to this fixture's ends, so it must not be called after the test is over.
  rt::Audio::OnComplete record() {
    return [this](const rt::Audio::Completion& c) { ends.push_back(c); };
  }
};

TEST_F(AudioTest, HeadlessRunsTheNullDevice) { EXPECT_TRUE(audio().nullDevice()); }

TEST_F(AudioTest, EachSoundTakesTheLowestFreeChannelOfItsRange) {
  auto beep = load(kBeep);
  EXPECT_EQ(audio().play(beep, {}), 1);
  EXPECT_EQ(audio().play(beep, {}), 2);
  EXPECT_EQ(audio().play(beep, {.first = 4, .last = 32}), 4);
  EXPECT_EQ(audio().play(beep, {.first = 4, .last = 32}), 5);
  // Channel 1 is now free while 4 and 5 are busy, so the range 4 to 32 has to go on to 6.
  audio().stop(1);
  EXPECT_EQ(audio().findFreeChannel(), 1);
  EXPECT_EQ(audio().play(beep, {.first = 4, .last = 32}), 6) << "a freed channel outside the range is not taken";
  EXPECT_EQ(audio().play(beep, {.first = 1, .last = 1}), 1);
  EXPECT_EQ(audio().play(beep, {.first = 1, .last = 1}), 0) << "a full range plays nothing";
  EXPECT_EQ(audio().playing(4), kBeep);
}

TEST_F(AudioTest, AChannelIsBusyForTheDecodedLengthAndReportsOnTheLoop) {
  auto beep = load(kBeep);
  const double length = lengthMs(*beep);
  // The checks step to 1 ms before the end, which says little about a sound that decoded to almost
  // nothing.
  ASSERT_GT(length, 20);
  ASSERT_EQ(audio().play(beep, {.onComplete = record()}), 1);
  // The length is rarely a whole number of milliseconds, so the end is bracketed: still busy 1 ms
  // before it, finished 1 ms after.
  advance(length - 1);
  EXPECT_TRUE(audio().active(1));
  EXPECT_TRUE(ends.empty());
  advance(2);
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_EQ(ends[0].channel, 1);
  EXPECT_EQ(ends[0].name, kBeep);
  EXPECT_TRUE(ends[0].completed);
  EXPECT_FALSE(audio().active(1));
}

TEST_F(AudioTest, ACompletionArrivesAtTheEndEvenInOneLongStep) {
  auto beep = load(kBeep);
  double at = -1;
  audio().play(beep, {.onComplete = [&](const rt::Audio::Completion&) { at = loop().now(); }});
  advance(10000);
  // The callback notes the loop's time when it runs. If completions were handed out after the
  // whole step, this would be about 10000.
  EXPECT_NEAR(at, lengthMs(*beep), 1.0) << "the loop is woken when the sound ends";
}

TEST_F(AudioTest, LoopsPlayExtraPassesAndEndlessOnesNeverEnd) {
  auto beep = load(kBeep);
  const double length = lengthMs(*beep);
  // loops counts the passes after the first: 2 gives three lengths in all, and -1 repeats until
  // stopped.
  audio().play(beep, {.channel = 1, .loops = 2, .onComplete = record()});
  audio().play(beep, {.channel = 2, .loops = -1, .onComplete = record()});
  advance(3 * length - 1);
  EXPECT_TRUE(audio().active(1));
  advance(2);
  EXPECT_FALSE(audio().active(1));
  advance(60000);
  EXPECT_TRUE(audio().active(2));
  audio().stop(2);
  // The completion of the stopped channel is looked for after the loop has run again. It comes
  // second in ends, since channel 1 finished long before.
  advance(1);
  ASSERT_EQ(ends.size(), 2u);
  EXPECT_TRUE(ends[0].completed);
  EXPECT_EQ(ends[1].channel, 2);
  EXPECT_FALSE(ends[1].completed) << "a stopped sound did not complete";
}

TEST_F(AudioTest, FadesMoveTheLevelAlongTheClock) {
  audio().setVolume(1, 0.6);
  audio().setVolume(2, 0.5);
  ASSERT_EQ(audio().playStream(kJingle, {.channel = 1, .loops = -1, .onComplete = record()}), 1);
  ASSERT_EQ(audio().playStream(kJingle, {.channel = 2, .loops = -1, .fadeIn = 1000}), 2);
  EXPECT_NEAR(audio().gain(2), 0, 1e-3);
  // Channel 2 is now a quarter through its fade-in: 0.5 * 250 / 1000 = 0.125. The fade-out of
  // channel 1 starts at this moment.
  advance(250);
  audio().fadeOut(1, 2000);
  EXPECT_NEAR(audio().gain(2), 0.125, 1e-3);
  // Channel 1 is halfway through its 2000 ms, so its gain is 0.6 * 0.5 = 0.3. Channel 2 has passed
  // its 1000 ms and stays at its volume.
  advance(1000);
  EXPECT_NEAR(audio().gain(1), 0.3, 1e-3);
  EXPECT_NEAR(audio().gain(2), 0.5, 1e-3);
  EXPECT_DOUBLE_EQ(audio().volume(1), 0.6) << "a fade leaves the channel's own volume alone";
  // This makes 1999 of the 2000 ms; the next step goes 1 ms past the end.
  advance(999);
  EXPECT_TRUE(audio().active(1)) << "a fading channel stays busy until silent";
  advance(2);
  EXPECT_FALSE(audio().active(1));
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_FALSE(ends[0].completed);
  audio().fadeOut(2, 0);
  EXPECT_FALSE(audio().active(2)) << "a fade of 0 ms stops at once";
}

TEST_F(AudioTest, ACallbackMayStartTheNextSound) {
  auto beep = load(kBeep);
  int second = 0;
  audio().play(beep, {.channel = 4, .onComplete = [&](const rt::Audio::Completion&) {
                        second = audio().play(beep, {.first = 4, .last = 32});
                      }});
  advance(lengthMs(*beep) + 1);
  // The finished channel must already be free when its callback runs, or the new sound would land
  // on 5.
  EXPECT_EQ(second, 4);
  EXPECT_TRUE(audio().active(4));
}

TEST_F(AudioTest, MissingOrBadFilesPlayNothing) {
  // A missing file, a path that leads out of the folder, a file that is not sound and an empty
  // name.
  struct Case {
    const char* name;
  } cases[] = {{"sounds/none.mp3"}, {"../outside.mp3"}, {"settings.json"}, {""}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(audio().loadSound(c.name));
    EXPECT_EQ(audio().playStream(c.name, {}), 0);
    EXPECT_FALSE(audio().lastError().empty());
  }
  EXPECT_EQ(audio().play(nullptr, {}), 0);
  // None of the refused sounds may leave a channel taken.
  EXPECT_EQ(audio().findFreeChannel(), 1);
}

TEST_F(AudioTest, ChannelsOutsideOneToThirtyTwoAreRefused) {
  auto beep = load(kBeep);
  EXPECT_EQ(audio().play(beep, {.channel = 33}), 0);
  EXPECT_EQ(audio().play(beep, {.channel = -1}), 0);
  // Setting the volume of a channel that does not exist has no effect, and reading it gives 0.
  audio().setVolume(0, 0.5);
  EXPECT_EQ(audio().volume(0), 0);
  EXPECT_EQ(audio().findFreeChannel(), 1);
}

// With a device, the output comes out of the feeder's ring: the device's side only copies,
// and what it hears is the mixed file, sample for sample, streamed as music or played as a
// loaded effect (decoded by the feeder as it mixes).
TEST_F(AudioTest, TheDeviceHearsTheFileMixedAheadByTheFeeder) {
  const std::string path = std::string(TESSALY_TEST_RESOURCES) + "/" + kJingle;
  std::string error;
  const auto whole = rt::decodeWholeMp3(path, error);
  ASSERT_FALSE(whole.empty()) << error;
  for (const bool asEffect : {false, true}) {
    SCOPED_TRACE(asEffect ? "effect" : "stream");
    // A new Audio for each pass, so nothing queued by the stream is left for the effect.
    rt::Audio device(loop(), app().files(), rt::Audio::Device::Pulled);
    ASSERT_FALSE(device.nullDevice());
    device.setVolume(3, 0.5);
    const int channel =
        asEffect ? device.play(device.loadSound(kJingle), {.channel = 3}) : device.playStream(kJingle, {.channel = 3});
    ASSERT_EQ(channel, 3) << device.lastError();

    // Collect a second of sound after whatever silence was queued before the start.
    constexpr std::size_t kWanted = rt::kAudioRate * rt::kAudioChannels;
    std::vector<float> heard, piece(512 * rt::kAudioChannels);
    const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    // The feeder works in real time, so an empty ring is met with a short sleep, and the limit
    // keeps a feeder that delivers nothing from hanging the test.
    while (heard.size() < kWanted && std::chrono::steady_clock::now() < giveUp) {
      const std::size_t got = device.pull(piece.data(), 512);
      for (std::size_t i = 0; i < got * rt::kAudioChannels; ++i) {
        // Zeros are dropped only until the first sound. Later ones belong to the track, and losing
        // them would shift the comparison.
        if (!heard.empty() || piece[i] != 0) heard.push_back(piece[i]);
      }
      if (got == 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The loop may have given up early, and the comparison below reads kWanted samples.
    ASSERT_GE(heard.size(), kWanted);
    // The decoded file is cut at its first sample that is not zero, just like the heard one, so
    // both start at the same point.
    const auto first = std::find_if(whole.begin(), whole.end(), [](std::int16_t v) { return v != 0; });
    std::size_t mismatches = 0;
    for (std::size_t i = 0; i < kWanted; ++i) {
      // Half volume and the 16-bit range: a sample of 16384 becomes 16384 * 0.5 / 32768 = 0.25.
      const float expected = static_cast<float>(first[static_cast<std::ptrdiff_t>(i)]) * 0.5f / 32768.0f;
      if (std::abs(heard[i] - expected) > 1e-6f) ++mismatches;
    }
    EXPECT_EQ(mismatches, 0u);
  }
}

// The mixer as a real device drives it: a streamed track sounds exactly like the same file
// decoded whole, across a loop's rewind, at the channel's volume.
TEST(MixerTest, StreamedOutputMatchesTheWholeDecodeAcrossALoop) {
  const std::string path = std::string(TESSALY_TEST_RESOURCES) + "/" + kJingle;
  std::string error;
  auto whole = std::make_shared<rt::Sound>("whole", rt::decodeWholeMp3(path, error));
  ASSERT_FALSE(whole->samples().empty()) << error;
  auto stream = rt::Mp3Stream::open(path, error);
  ASSERT_TRUE(stream) << error;
  // Were the lengths different, the rewind would fall elsewhere and the whole second pass would be
  // out of step.
  ASSERT_EQ(stream->frames(), whole->frames());

  rt::Mixer mixer;
  mixer.setVolume(1, 0.5);
  mixer.start(1, 1, {.name = "track", .sound = nullptr, .stream = std::move(stream)}, 1, 0);
  const std::int64_t frames = whole->frames();
  // Room for two passes: the first and the one extra pass that start is given.
  std::vector<float> out(static_cast<std::size_t>(2 * frames) * rt::kAudioChannels);
  for (std::int64_t done = 0; done < 2 * frames;) {  // device-sized pieces, as SDL asks
    // The last piece is cut to what is left. A piece may also span the rewind, which must leave no
    // gap in it.
    const std::int64_t n = std::min<std::int64_t>(1024, 2 * frames - done);
    mixer.render(out.data() + done * rt::kAudioChannels, n);
    done += n;
  }
  std::size_t mismatches = 0;
  for (std::size_t i = 0; i < out.size(); ++i) {
    // The remainder sends the second pass back to the start of the file: the sample at size + 5 is
    // compared with sample 5.
    const float expected = static_cast<float>(whole->samples()[i % whole->samples().size()]) * 0.5f / 32768.0f;
    if (std::abs(out[i] - expected) > 1e-6f) ++mismatches;
  }
  EXPECT_EQ(mismatches, 0u);
  const auto ends = mixer.takeEnds();
  ASSERT_EQ(ends.size(), 1u);
  EXPECT_TRUE(ends[0].completed);
  // The end is given as a position in frames, so it must be exactly two lengths and not the edge
  // of a later piece.
  EXPECT_EQ(ends[0].at, 2 * frames);
}

}  // namespace
}  // namespace tessaly::testing
