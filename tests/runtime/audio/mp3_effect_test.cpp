// Effects kept as their mp3 bytes and decoded by each play as it is mixed: the mixer's output
// is the output of the same effect decoded whole, sample for sample, through loops, overlaps,
// fades and stops; damaged files are refused at loading or end their voice.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "runtime/audio/audio.h"
#include "runtime/audio/mixer.h"
#include "runtime/audio/mp3_stream.h"
#include "runtime/core/files.h"
#include "runtime/core/loop.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

std::string resource(const std::string& name) { return std::string(TESSALY_TEST_RESOURCES) + "/" + name; }

// What a script does to the mixer at a moment of its clock.
struct Step {
  enum Kind { Start, FadeOut, Stop } kind = Start;
  std::int64_t at = 0;
  int channel = 1;
  int loops = 0;            // Start
  std::int64_t frames = 0;  // Start: fade-in; FadeOut: its length
};

struct Mixed {
  std::vector<float> out;
  std::vector<rt::MixerEnd> ends;
};

// Plays the script on a fresh mixer in pieces that fall across every seam, as the feeder does.
Mixed mix(const rt::SoundRef& sound, const std::vector<Step>& steps, std::int64_t total) {
  rt::Mixer mixer;
  mixer.setVolume(1, 0.8);
  mixer.setVolume(2, 0.5);
  Mixed m;
  m.out.assign(static_cast<std::size_t>(total) * rt::kAudioChannels, 0.0f);
  std::size_t next = 0;
  for (std::int64_t done = 0; done < total;) {
    for (; next < steps.size() && steps[next].at <= done; ++next) {
      const Step& s = steps[next];
      switch (s.kind) {
        case Step::Start:
          mixer.start(s.channel, static_cast<std::uint64_t>(next + 1), {sound->name, sound, nullptr}, s.loops,
                      s.frames);
          break;
        case Step::FadeOut: mixer.fadeOut(s.channel, s.frames); break;
        case Step::Stop: mixer.stop(s.channel); break;
      }
    }
    std::int64_t piece = std::min<std::int64_t>(700, total - done);
    if (next < steps.size()) piece = std::min(piece, steps[next].at - done);
    mixer.render(m.out.data() + done * rt::kAudioChannels, piece);
    done += piece;
  }
  m.ends = mixer.takeEnds();
  return m;
}

class Mp3EffectTest : public HeadlessTest {
 protected:
  rt::Audio& audio() { return app().audio(); }
  // The effect as loadSound keeps it, and the same file decoded whole into samples.
  std::pair<rt::SoundRef, rt::SoundRef> bothWays(const std::string& name) {
    auto kept = audio().loadSound(name);
    std::string error;
    auto whole = std::make_shared<rt::Sound>(name, rt::decodeWholeMp3(resource(name), error));
    EXPECT_TRUE(kept) << audio().lastError();
    EXPECT_GT(whole->frames(), 0) << error;
    return {kept, whole};
  }
};

TEST_F(Mp3EffectTest, AnEffectKeptAsMp3MixesExactlyAsItsWholeDecode) {
  struct Case {
    const char* what;
    std::vector<Step> (*steps)(std::int64_t length);
    std::int64_t (*total)(std::int64_t length);
  };
  const Case cases[] = {
      {"plain", [](std::int64_t) { return std::vector<Step>{Step{}}; }, [](std::int64_t n) { return n + 1000; }},
      {"looped twice more", [](std::int64_t) { return std::vector<Step>{{.loops = 2}}; },
       [](std::int64_t n) { return 3 * n + 1000; }},
      {"two plays overlapping",
       [](std::int64_t n) {
         return std::vector<Step>{{}, {.at = n / 3 + 1, .channel = 2}};
       },
       [](std::int64_t n) { return n + n / 3 + 1000; }},
      {"faded in, looping, faded out across a seam",
       [](std::int64_t n) {
         return std::vector<Step>{{.loops = -1, .frames = n / 4 + 3}, {Step::FadeOut, n / 2, 1, 0, n}};
       },
       [](std::int64_t n) { return 2 * n + 1000; }},
      {"stopped in its second pass",
       [](std::int64_t n) {
         return std::vector<Step>{{.loops = 1}, {Step::Stop, n + n / 2}};
       },
       [](std::int64_t n) { return 2 * n + 1000; }},
  };
  // The shortest effect (a few mp3 frames), a short and a longer one; then the fanfare, once.
  for (const char* name : {"sounds/scorebeep3.mp3", "sounds/buzz.mp3", "sounds/firework1.mp3"}) {
    const auto [kept, whole] = bothWays(name);
    ASSERT_TRUE(kept && whole->frames() > 0);
    ASSERT_EQ(kept->frames(), whole->frames()) << name;
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(name) + ": " + c.what);
      const auto steps = c.steps(whole->frames());
      const std::int64_t total = c.total(whole->frames());
      const Mixed a = mix(kept, steps, total);
      const Mixed b = mix(whole, steps, total);
      std::size_t mismatches = 0;
      for (std::size_t i = 0; i < a.out.size(); ++i) mismatches += a.out[i] != b.out[i];
      EXPECT_EQ(mismatches, 0u);
      ASSERT_EQ(a.ends.size(), b.ends.size());
      for (std::size_t i = 0; i < a.ends.size(); ++i) {
        EXPECT_EQ(a.ends[i].channel, b.ends[i].channel);
        EXPECT_EQ(a.ends[i].completed, b.ends[i].completed);
        EXPECT_EQ(a.ends[i].at, b.ends[i].at);
      }
    }
  }
  const auto [kept, whole] = bothWays("sounds/m1328_52.mp3");
  ASSERT_TRUE(kept && whole->frames() > 0);
  EXPECT_EQ(mix(kept, {Step{}}, whole->frames() + 10).out, mix(whole, {Step{}}, whole->frames() + 10).out);
}

// The length known at loading is what the channels' bookkeeping counts on (the null device
// ends a sound by it): it must be the decoded length of every file, not an estimate.
TEST_F(Mp3EffectTest, EveryEffectsLengthAtLoadingIsItsDecodedLength) {
  int checked = 0;
  for (const auto& entry : std::filesystem::directory_iterator(resource("sounds"))) {
    if (entry.path().extension() != ".mp3" || entry.file_size() > 1'000'000) continue;  // not the long tracks
    const std::string name = "sounds/" + entry.path().filename().string();
    SCOPED_TRACE(name);
    auto kept = audio().loadSound(name);
    ASSERT_TRUE(kept) << audio().lastError();
    std::string error;
    EXPECT_EQ(kept->frames(), static_cast<std::int64_t>(rt::decodeWholeMp3(entry.path(), error).size() / 2));
    EXPECT_TRUE(kept->samples().empty()) << "kept as its bytes, not decoded";
    ++checked;
  }
  EXPECT_GE(checked, 24);
}

// Files damaged on disk: what is not mp3 is refused at loading with a reason; a file cut short
// or spoiled in the middle plays what can be decoded and ends its voice by itself.
TEST_F(Mp3EffectTest, DamagedFilesAreRefusedOrEndTheirVoice) {
  TempFolder resources;
  std::filesystem::create_directories(resources.path() / "sounds");
  const std::string good = *rt::readWholeFile(resource("sounds/firework1.mp3"));
  std::string spoiled = good;
  for (std::size_t i = good.size() / 3; i < good.size() / 3 + 2000; ++i) spoiled[i] = static_cast<char>(i * 7);
  struct Case {
    const char* name;
    std::string bytes;
    bool loads;
  } cases[] = {
      {"sounds/empty.mp3", "", false},
      {"sounds/text.mp3", "This is not a sound at all, only some words.\n", false},
      {"sounds/noise.mp3", std::string(5000, '\x55'), false},
      {"sounds/header-only.mp3", good.substr(0, 300), false},
      {"sounds/cut.mp3", good.substr(0, good.size() / 2 + 77), true},
      {"sounds/spoiled.mp3", spoiled, true},
  };
  rt::Loop loop;
  rt::Files files(resources.path(), documents());
  rt::Audio audio(loop, files, rt::Audio::Device::Null);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(rt::writeWholeFileAtomic(resources.path() / c.name, c.bytes).empty());
    auto sound = audio.loadSound(c.name);
    ASSERT_EQ(static_cast<bool>(sound), c.loads) << audio.lastError();
    if (!sound) {
      EXPECT_NE(audio.lastError().find(c.name), std::string::npos) << audio.lastError();
      continue;
    }
    const Mixed m = mix(sound, {Step{}}, 4 * rt::kAudioRate);
    ASSERT_EQ(m.ends.size(), 1u);
    EXPECT_TRUE(m.ends[0].completed);
    EXPECT_LE(m.ends[0].at, sound->frames());
    std::string error;
    const auto whole = std::make_shared<rt::Sound>(c.name, rt::decodeWholeMp3(resources.path() / c.name, error));
    EXPECT_EQ(m.out, mix(whole, {Step{}}, 4 * rt::kAudioRate).out);
  }
}

}  // namespace
}  // namespace tessaly::testing
