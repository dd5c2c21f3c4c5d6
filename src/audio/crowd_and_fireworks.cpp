#include "audio/crowd_and_fireworks.h"

#include <array>

#include "audio/audio_state.h"
#include "audio/sound_effects.h"
#include "runtime/anim/transitions.h"
#include "runtime/core/loop.h"
#include "runtime/runtime.h"
#include "state/progress_list.h"

namespace tessaly {

namespace {

constexpr double kFireworkGap = 60;         // ms between two firework sounds at least
constexpr std::size_t kWholeBible = 31102;  // verses

// The firework effect for each position of the five-step cycle.
constexpr std::array<int, 6> kFireworkEffect = {0, 1, 2, 3, 4, 3};

// After the whole Bible is finished, the progress title rises back to its place with the
// second cheer.
void bringProgressTitleBack() {
  auto title = audioState.progressTitle_D.lock();
  if (!title) return;
  title->toFront();
  rt::TransitionSpec tween;
  tween.to.x = audioState.progressTitleHomeX;
  tween.to.y = audioState.progressTitleHomeY;
  tween.time = 10000;
  tween.easing = rt::Easing::OutCubic;
  rt::app().loop().transition(title, tween);
}

}  // namespace

void playFireworkSound() {
  const double now = rt::app().loop().now();
  if (now - audioState.fireworkSoundTimer < kFireworkGap) return;
  audioState.fireworkSound = audioState.fireworkSound % 5 + 1;
  const auto effect = static_cast<std::size_t>(kFireworkEffect[static_cast<std::size_t>(audioState.fireworkSound)]);
  playSound(effect < audioState.fireworkSounds.size() ? audioState.fireworkSounds[effect] : nullptr, 0.75);
  audioState.fireworkSoundTimer = now;
}

void playCrowdSound(int which) {
  if (which >= 1 && which <= 3) {
    audioState.crowdCounter = which;
  } else {
    audioState.crowdCounter = audioState.crowdCounter == 1 ? 2 : 1;
  }
  const rt::SoundRef crowd[] = {nullptr, audioState.s_crowd1, audioState.s_crowd2, audioState.s_crowdscream};
  playSound(crowd[audioState.crowdCounter]);
  if (audioState.crowdCounter == 2 && P.size() >= kWholeBible) bringProgressTitleBack();
}

}  // namespace tessaly
