// Reading aloud with the real speech engine: the first passage is said as it is laid out,
// each verse rendered to sound, with "blank" for each blanked word; answers and alerts are
// said too, and so is why an offer window came; with the setting off nothing is.
#include "audio/read_aloud.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "match/match_fixture.h"
#include "match/read_passage_aloud.h"
#include "runtime/audio/audio.h"
#include "runtime/audio/speech.h"
#include "runtime/native/native.h"
#include "state/gamer_record.h"
#include "ui/keyboard_play.h"

namespace tessaly::testing {
namespace {

// Seed 7's first passage for a new player, as it must be heard.
const std::vector<std::string> kFirstPassage = {
    "John 1, verses 1 to 4",
    "1 In the beginning was the Word, and the Word was with blank, and the Word was God.",
    "2 The same was in the beginning with God.",
    "3 All things were blank through him. Without him, blank was made that has been made.",
    "4 In him was life, and the life was the light of blank.",
};

class ReadAloud : public MatchTest {
 protected:
  void SetUp() override {
    MatchTest::SetUp();
    if (!readAloudAvailable()) GTEST_SKIP() << "no speech engine on this machine";
    installKeyboardPlay();
    initSoundAndMusic();
  }
  // What the effect channels play now.
  std::vector<std::string> playing() {
    std::vector<std::string> names;
    for (int c = kFirstSoundChannel; c <= kLastSoundChannel; ++c) {
      if (app().audio().active(c)) names.push_back(app().audio().playing(c));
    }
    return names;
  }
};

TEST_F(ReadAloud, TheFirstPassageIsSaidVerseByVerseWithItsBlanks) {
  G.readAloud = 1;
  openMatch();
  // Listen until the passage has been said, noting each utterance heard on a channel.
  std::vector<std::string> heard;
  for (int step = 0; step < 1200 && traced("speak").size() <= kFirstPassage.size(); ++step) {
    for (const std::string& name : playing()) {
      if (std::find(heard.begin(), heard.end(), name) == heard.end() &&
          std::find(kFirstPassage.begin(), kFirstPassage.end(), name) != kFirstPassage.end())
        heard.push_back(name);
    }
    if (heard.size() == kFirstPassage.size() && audioState.speechChannel == 0) break;
    advance(50);
  }
  EXPECT_EQ(traced("speak"), kFirstPassage);
  EXPECT_EQ(heard, kFirstPassage);
  // Every verse is real sound, as long as it takes to say.
  for (const std::string& text : kFirstPassage) {
    rt::SoundRef sound = app().speech().render(text);
    ASSERT_NE(sound, nullptr) << text;
    const auto loudest = std::max_element(sound->samples().begin(), sound->samples().end(),
                                          [](auto a, auto b) { return std::abs(a) < std::abs(b); });
    EXPECT_GT(std::abs(*loudest), 2000) << text;
    const double seconds = static_cast<double>(sound->frames()) / rt::kAudioRate;
    EXPECT_GT(seconds, 0.03 * static_cast<double>(text.size())) << text;  // no faster than 33 characters a second
  }
}

TEST_F(ReadAloud, MusicIsLoweredWhileSpeechPlays) {
  G.readAloud = 1;
  openMatch();
  ASSERT_NE(audioState.speechChannel, 0);
  const double under = app().audio().volume(audioState.musicChannel);
  readAloud("x");
  stopReadingAloud();
  EXPECT_GT(app().audio().volume(audioState.musicChannel), under);
}

TEST_F(ReadAloud, AnswersAndAlertsAreSaid) {
  G.readAloud = 1;
  openMatch();
  tapAnswer(wrongAnswer());
  EXPECT_EQ(traced("speak").back().rfind("Wrong: ", 0), 0u);
  tapAnswer(rightAnswer());
  EXPECT_EQ(traced("speak").back(), "Right: God");
  app().native().showAlert("Get More Time", "Click the Hourglass!", {"Okay"}, nullptr);
  EXPECT_EQ(traced("speak").back(), "Get More Time. Click the Hourglass!");
}

TEST_F(ReadAloud, TheOfferWindowSaysWhyItCameAfterTheAnswer) {
  G.readAloud = 1;
  G.lives = 1;
  openMatch();
  tapAnswer(wrongAnswer());  // the last life: the offer window follows
  const std::string why = "Out of Lives. Get More! Purchases are not available on this device.";
  std::vector<std::string> said = traced("speak");
  for (int step = 0; step < 200 && (said.empty() || said.back() != why); ++step) {
    advance(50);
    said = traced("speak");
  }
  ASSERT_GE(said.size(), 2u);
  EXPECT_EQ(said.back(), why);
  EXPECT_EQ(said[said.size() - 2].rfind("Wrong: ", 0), 0u) << "the answer's result was cut short";
}

TEST_F(ReadAloud, NothingIsSaidWithTheSettingOff) {
  openMatch();
  tapAnswer(rightAnswer());
  advance(3000);
  EXPECT_TRUE(traced("speak").empty());
  EXPECT_EQ(audioState.speechChannel, 0);
}

TEST(SpokenReference, SaysTheVersesAsWords) {
  const struct {
    const char* title;
    const char* said;
  } cases[] = {{"John 1:1-4", "John 1, verses 1 to 4"},
               {"John 3:16", "John 3, verse 16"},
               {"1 Kings 8:10-11", "1 Kings 8, verses 10 to 11"},
               {"Jude", "Jude"}};
  for (const auto& c : cases) EXPECT_EQ(spokenReference(c.title), c.said) << c.title;
}

}  // namespace
}  // namespace tessaly::testing
