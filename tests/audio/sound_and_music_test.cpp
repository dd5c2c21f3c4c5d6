// The game's sound and music on a headless runtime: which track or effect plays on which
// channel at what level, at points on the virtual clock.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audio/audio_state.h"
#include "audio/crowd_and_fireworks.h"
#include "audio/music.h"
#include "audio/sound_effects.h"
#include "economy/economy_state.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "match/match_state.h"
#include "runtime/audio/audio.h"
#include "runtime/display/display.h"
#include "screens/screens_state.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "state/saved_files.h"
#include "state/verse_text.h"
#include "support/headless.h"

namespace tessaly::testing {
namespace {

// Sets both switches to 1 before the sound is initialised, so every test begins with music and
// effects on and no track started by the test itself. Times are moved on with advance, never by
// waiting.
class SoundAndMusicTest : public HeadlessTest {
 protected:
  void SetUp() override {
    HeadlessTest::SetUp();
    resetProcess();
    resetSavedState();
    G.musicOn = 1;
    G.soundOn = 1;
    initializeVariablesOnce();
    initSoundAndMusic();
  }
  // Undoes SetUp in reverse order, so the game's state is reset before the base fixture is torn
  // down.
  void TearDown() override {
    resetSavedState();
    resetProcess();
    HeadlessTest::TearDown();
  }
  rt::Audio& audio() { return app().audio(); }
  std::string on(int channel) { return audio().playing(channel); }
  // The effects playing on channels 4–32, lowest channel first.
  std::vector<std::string> effects() {
    std::vector<std::string> names;
    for (int c = kFirstSoundChannel; c <= kLastSoundChannel; ++c) {
      if (audio().active(c)) names.push_back(audio().playing(c));
    }
    return names;
  }
};

TEST_F(SoundAndMusicTest, StartLoadsEveryEffectAndSetsTheMusicLevel) {
  for (const auto* s : {&audioState.s_newselection, &audioState.s_rightAnswer,  &audioState.s_wrongAnswerMusic,
                        &audioState.s_buzz,         &audioState.s_slidedown,    &audioState.s_harp,
                        &audioState.s_coins,        &audioState.s_woosh,        &audioState.s_woosh2,
                        &audioState.s_score,        &audioState.s_gong1,        &audioState.s_gong2,
                        &audioState.s_bomb,         &audioState.s_bolt,         &audioState.s_metal,
                        &audioState.s_horn,         &audioState.s_cashregister, &audioState.s_thunder,
                        &audioState.s_crowd1,       &audioState.s_crowd2,       &audioState.s_crowdscream,
                        &audioState.s_fanfare}) {
    EXPECT_TRUE(*s);
  }
  // Slots 1 to 4 must hold the file of the same number. Slot 0 counts towards the five, but its
  // file is not checked here.
  ASSERT_EQ(audioState.fireworkSounds.size(), 5u);
  for (int i = 1; i <= 4; ++i)
    EXPECT_EQ(audioState.fireworkSounds[i]->name, "sounds/firework" + std::to_string(i) + ".mp3");
  for (int c = 1; c <= 3; ++c) EXPECT_DOUBLE_EQ(audio().volume(c), 0.6);
}

TEST_F(SoundAndMusicTest, EveryTrackTheGameNamesPlays) {
  std::vector<std::string> tracks = audioState.gameMusic;
  for (const auto* t : {&matchState.answeredRightMusic, &matchState.timesUpMusic, &audioState.progressScreenMusic,
                        &screensState.startGameMusic, &audioState.moneyMusic, &screensState.levelUpMusic,
                        &economyState.levelUpArrives, &audioState.readBibleMusic}) {
    tracks.push_back(*t);
  }
  for (const auto& track : tracks) {
    SCOPED_TRACE(track);
    playMusic(track, -1);
    EXPECT_EQ(on(audioState.musicChannel), "sounds/" + track);
  }
}

TEST_F(SoundAndMusicTest, TracksCrossFadeOnTheMusicChannels) {
  playMusic(screensState.startGameMusic, -1);
  EXPECT_EQ(audioState.musicChannel, 1);
  advance(500);
  // The last two arguments are the fade-in and the fade-out in ms. After 1000 ms the old track is
  // at 0.6 × (1 − 1000/2000) = 0.3 and the new one at 0.6 × 1000/3000 = 0.2.
  playMusic(audioState.progressScreenMusic, -1, 3000, 2000);
  EXPECT_EQ(audioState.musicChannel, 2) << "the fading track keeps channel 1";
  EXPECT_EQ(audioState.currentMusic, audioState.progressScreenMusic);
  advance(1000);
  EXPECT_NEAR(audio().gain(1), 0.3, 1e-3);  // half way out
  EXPECT_NEAR(audio().gain(2), 0.2, 1e-3);  // a third of the way in
  // One ms beyond the 2000 ms fade-out, so the old track has surely ended. The new one is at 0.6 ×
  // 2001/3000 = 0.4002, within the tolerance.
  advance(1001);
  EXPECT_FALSE(audio().active(1));
  EXPECT_NEAR(audio().gain(2), 0.4, 1e-3);
  playMusic(audioState.moneyMusic, -1, 0, 0);
  EXPECT_EQ(audioState.musicChannel, 1);
  EXPECT_FALSE(audio().active(2)) << "a fade-out of 0 ms stops at once";
  // Leaving the fade-out out differs from passing 0: with 0 the new track moved on to the free
  // channel, here it takes over the channel of the track it replaces.
  playMusic(audioState.readBibleMusic, -1);
  EXPECT_EQ(audioState.musicChannel, 1) << "without a fade-out the track stops and frees its channel";
  EXPECT_EQ(on(1), "sounds/" + audioState.readBibleMusic);
  EXPECT_FALSE(audio().active(2));
  EXPECT_EQ(audioState.lastMusicStartTimes.size(), audioState.lastMusicFilenames.size());
}

TEST_F(SoundAndMusicTest, AFourthTrackWithinAFadeTakesTheQuietestChannel) {
  playMusic(audioState.gameMusic[0], -1);
  advance(100);
  playMusic(audioState.gameMusic[1], -1, 0, 2000);
  advance(1000);
  playMusic(audioState.gameMusic[2], -1, 0, 2000);
  advance(100);
  playMusic(audioState.gameMusic[3], -1, 0, 2000);
  // At this point channel 1 is 1100 ms into its 2000 ms fade (0.27), channel 2 only 100 ms into
  // its own (0.57), and channel 3 has just begun to fade.
  EXPECT_EQ(audioState.musicChannel, 1) << "channel 1 had faded furthest";
  EXPECT_EQ(on(1), "sounds/" + audioState.gameMusic[3]);
  EXPECT_EQ(on(2), "sounds/" + audioState.gameMusic[1]);
  EXPECT_EQ(on(3), "sounds/" + audioState.gameMusic[2]);
  EXPECT_TRUE(effects().empty()) << "music never spills onto the effect channels";
}

TEST_F(SoundAndMusicTest, GameMusicAdvancesBeforePlayingAndWraps) {
  std::vector<std::string> heard;
  for (int i = 0; i < 6; ++i) {
    playNextGameMusic();
    heard.push_back(audioState.currentMusic);
  }
  const auto& m = audioState.gameMusic;
  // Six calls over five tracks: the first passes over m[0], the fifth wraps round to it and the
  // sixth begins the second round.
  EXPECT_EQ(heard, (std::vector<std::string>{m[1], m[2], m[3], m[4], m[0], m[1]}));
}

TEST_F(SoundAndMusicTest, AMatchTrackPlaysOnceAndLeavesSilence) {
  playNextGameMusic();
  const int channel = audioState.musicChannel;
  const auto track = audio().loadSound("sounds/" + audioState.currentMusic);
  ASSERT_TRUE(track);
  // Frames divided by the rate give seconds. A track of 2 × kAudioRate frames lasts 2000 ms, so
  // the clock moves 2001 ms, just beyond its end.
  advance(static_cast<double>(track->frames()) * 1000.0 / rt::kAudioRate + 1);
  EXPECT_FALSE(audio().active(channel));
}

TEST_F(SoundAndMusicTest, BringingTracksBack) {
  playMusic(audioState.moneyMusic, -1);
  turnOffLetsGetStartedMusic();
  EXPECT_EQ(audioState.currentMusic, audioState.readBibleMusic);
  turnOffLetsGetStartedMusic();  // only replaces the offers' track
  // The first call moved the music from channel 1 to 2; the second must leave it there, since the
  // offers' track is no longer the current one.
  EXPECT_EQ(audioState.musicChannel, 2);
  restartMainMusic();
  EXPECT_EQ(audioState.currentMusic, audioState.progressScreenMusic);
  EXPECT_NEAR(audio().gain(audioState.musicChannel), 0, 1e-6) << "fades in over 3000 ms";
  advance(3000);
  EXPECT_NEAR(audio().gain(audioState.musicChannel), 0.6, 1e-3);
}

TEST_F(SoundAndMusicTest, EffectsPlayOnChannelsFourUpAtTheirFactor) {
  playMusic(screensState.startGameMusic, -1);
  playSound(audioState.s_newselection, 0.5);
  playSound(audioState.s_buzz);
  playSound(audioState.s_slidedown, 0.6);
  EXPECT_EQ(effects(),
            (std::vector<std::string>{"sounds/newselection2.mp3", "sounds/buzz.mp3", "sounds/slidedown.mp3"}));
  // An effect's level is 0.85 times its factor, here 0.425; without a factor it is the full 0.85.
  // The score beep below is the exception, at 1.
  EXPECT_DOUBLE_EQ(audio().volume(4), 0.85 * 0.5);
  EXPECT_DOUBLE_EQ(audio().volume(5), 0.85);
  EXPECT_DOUBLE_EQ(audio().volume(6), 0.85 * 0.6);
  displayScore();
  EXPECT_EQ(on(7), "sounds/scorebeep3.mp3");
  EXPECT_DOUBLE_EQ(audio().volume(7), 1);
  EXPECT_DOUBLE_EQ(audio().volume(1), 0.6) << "effects leave the music alone";
}

TEST_F(SoundAndMusicTest, MusicSwitchedOffSilencesAndHoldsUntilSwitchedOn) {
  playMusic(screensState.startGameMusic, -1);
  G.musicOn = 0;
  // The switch serves as a factor: 0 × 0.6 mutes the music and 1 × 0.6 brings back the usual
  // level.
  setMusicVolume(G.musicOn.number() * 0.6);
  EXPECT_EQ(audio().gain(1), 0);
  playNextGameMusic();
  EXPECT_EQ(audioState.currentMusic, screensState.startGameMusic) << "no track starts while music is off";
  EXPECT_FALSE(audio().active(2));
  G.musicOn = 1;
  setMusicVolume(G.musicOn.number() * 0.6);
  playMusic(screensState.startGameMusic, -1);
  EXPECT_EQ(on(1), "sounds/" + screensState.startGameMusic);
  EXPECT_NEAR(audio().gain(1), 0.6, 1e-9);
}

TEST_F(SoundAndMusicTest, SoundSwitchedOffSilencesEffectsButNotMusic) {
  playMusic(screensState.startGameMusic, -1);
  playSound(audioState.s_crowd1);
  G.soundOn = 0;
  setSoundVolume(G.soundOn.number());
  EXPECT_EQ(audio().gain(4), 0);
  playSound(audioState.s_buzz);
  displayScore();
  // The crowd began before the switch and still holds channel 4, though at gain 0. The buzz or the
  // score beep would show up here as further entries if either had started.
  EXPECT_EQ(effects(), (std::vector<std::string>{"sounds/newcrowd1.mp3"}));
  EXPECT_NEAR(audio().gain(1), 0.6, 1e-9);
}

TEST_F(SoundAndMusicTest, FireworksAtMostEverySixtyMsCycleThroughTheirEffects) {
  playFireworkSound();
  advance(30);
  playFireworkSound();
  EXPECT_EQ(effects().size(), 1u) << "30 ms after the last one: nothing";
  std::vector<std::string> heard;
  for (int i = 0; i < 6; ++i) {
    advance(100);
    // Frees channel 4, so each new firework can be read from there. The 100 ms before it clear the
    // 60 ms limit.
    audio().stopAll();
    playFireworkSound();
    heard.push_back(on(4));
  }
  // The cycle is five long and has firework3 in it twice: 2, 3, 4, 3, 1, and then 2 again.
  EXPECT_EQ(heard, (std::vector<std::string>{"sounds/firework2.mp3", "sounds/firework3.mp3", "sounds/firework4.mp3",
                                             "sounds/firework3.mp3", "sounds/firework1.mp3", "sounds/firework2.mp3"}));
  EXPECT_DOUBLE_EQ(audio().volume(4), 0.85 * 0.75);
}

TEST_F(SoundAndMusicTest, CrowdSoundsAlternateAfterAChosenOne) {
  // A call with 1, 2 or 3 picks a certain sound; 0 plays whichever of the first two was not heard
  // last, so 1, 0, 0 gives 1, 2, 1.
  struct Case {
    std::vector<int> calls;
    std::vector<std::string> heard;
  } cases[] = {
      {{1, 0, 0}, {"newcrowd1", "newcrowd2", "newcrowd1"}},
      {{2, 0}, {"newcrowd2", "newcrowd1"}},
      {{3}, {"newcrowdscream"}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> heard;
    for (int which : c.calls) {
      audio().stopAll();
      playCrowdSound(which);
      // Cuts the 7 characters of "sounds/" and the 4 of ".mp3", 11 in all: the 20 of
      // "sounds/newcrowd1.mp3" leave the 9 of "newcrowd1".
      heard.push_back(on(4).substr(7, on(4).size() - 11));
    }
    EXPECT_EQ(heard, c.heard);
  }
}

TEST_F(SoundAndMusicTest, TheSecondCheerAfterTheWholeBibleBringsTheTitleBack) {
  auto title = display().newText(nullptr, "Game Over!", 270, 0, {});
  // Parks the title far from its home height of 100, so a move back cannot be missed.
  title->y = 2000;
  audioState.progressTitle_D = title;
  audioState.progressTitleHomeX = title->x;
  audioState.progressTitleHomeY = 100;
  playCrowdSound(2);
  advance(100);
  EXPECT_EQ(title->y, 2000) << "only once the whole Bible is finished";
  // Only the number of entries matters, so the chapters need not exist. Starting from an empty
  // list, 31 chapters of 999 give 30969 and chapter 32 adds the last 133.
  for (int chapter = 1; P.size() < 31102; ++chapter) {
    for (int verse = 1; verse <= 999 && P.size() < 31102; ++verse) P.add(verseText(1, chapter, verse));
  }
  playCrowdSound(1);
  advance(100);
  EXPECT_EQ(title->y, 2000);
  // Called without a number after sound 1, this plays the second cheer, the one that brings the
  // title home. The 10000 ms leave the move time to finish.
  playCrowdSound();
  advance(10000);
  EXPECT_FLOAT_EQ(title->y, 100);
}

TEST_F(SoundAndMusicTest, AMissingEffectPlaysNothing) {
  // A null effect must be passed over quietly. No other effect has been started, so the list has
  // to be empty.
  audioState.s_buzz = nullptr;
  playSound(audioState.s_buzz);
  EXPECT_TRUE(effects().empty());
}

}  // namespace
}  // namespace tessaly::testing
