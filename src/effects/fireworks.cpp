/*
 * Prepares a fixed stock of star bursts and replays them in turn. sizeFireworksForDevice settles
 * counts and radius in processFlags, prepareFireworks builds one hidden group per firework
 * together with a list of its stars' starts and targets, and showFirework takes the next group,
 * moves it to the given point and lets its stars fly. fireworkStars and the children of G_stars
 * must stay in the same order, as one index serves both. prepareFireworks has to run first;
 * without it showFirework only logs.
 */
#include "effects/fireworks.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numeric>
#include <string>
#include <vector>

#include "audio/crowd_and_fireworks.h"
#include "base/diagnostics.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"

namespace tessaly {

namespace {

constexpr double kPi = 3.14159265358979323846;

long long randomBetween(long long lo, long long hi) { return rt::app().random().between(lo, hi); }

// Older Android devices (API level below 28) get half the fireworks and half the stars.
bool oldAndroid() {
  if (effectsState.isAndroid != 1) return false;
  const GamerField& level = G.androidApiLeveloriOSmodel;
  if (level.isNumber()) return level.number() < 28;
  const std::string text = level.text();
  // strtod turns an empty text into 0 with end at the terminator, which would pass below as an old
  // device.
  if (text.empty()) return false;
  char* end = nullptr;
  const double value = std::strtod(text.c_str(), &end);
  // The whole text must be a number: "27" counts as below 28, while "x27" fails the test and gets
  // the full show.
  return end && *end == '\0' && value < 28;
}

// Puts a star back where it waits for the next show: at its start, invisible and unturned.
void restStar(rt::Image& star, rt::Vec2 start) {
  star.x = start.x;
  star.y = start.y;
  star.rotation = 0;
  star.alpha = 1;
  star.visible = false;
}

}  // namespace

void sizeFireworksForDevice() {
  // A count above 0 marks the sizes as settled, so the radius drawn below is kept on later calls.
  if (processFlags.numberOfFireworks > 0) return;
  const bool reduced = oldAndroid();
  processFlags.numberOfFireworks = reduced ? 5 : 10;
  processFlags.starsPerFirework = reduced ? 50 : 100;
  // The smaller bound must come first for the draw, and which one it is depends on the screen's
  // shape: 320 by 480 gives 83.2 and 144, so a radius from 83 to 144.
  const double a = 0.26 * layoutUnits.W, b = 0.3 * layoutUnits.H;
  processFlags.fireworkRadius = static_cast<double>(randomBetween(static_cast<long long>(std::floor(std::min(a, b))),
                                                                  static_cast<long long>(std::floor(std::max(a, b)))));
  zprint('a', "Fireworks: ", processFlags.numberOfFireworks, " of ", processFlags.starsPerFirework, " stars, radius ",
         processFlags.fireworkRadius);
}

void prepareFireworks() {
  if (effectsState.G_stars) return;
  sizeFireworksForDevice();
  auto& display = rt::app().display();
  auto stars = display.newGroup(nullptr);
  stars->name = "G_stars";
  effectsState.G_stars = stars;
  effectsState.fireworkStars.clear();

  const auto size = static_cast<float>(layoutUnits.H05);
  const auto spread = static_cast<long long>(std::floor(0.33 * layoutUnits.H05));
  const double radius = processFlags.fireworkRadius;
  for (int f = 0; f < processFlags.numberOfFireworks; ++f) {
    auto firework = display.newGroup(stars.get());
    firework->name = "firework " + std::to_string(f + 1);
    firework->visible = false;
    auto& list = effectsState.fireworkStars.emplace_back();
    list.reserve(static_cast<std::size_t>(processFlags.starsPerFirework));
    for (int s = 0; s < processFlags.starsPerFirework; ++s) {
      const rt::Vec2 start{static_cast<float>(randomBetween(-spread, spread)),
                           static_cast<float>(randomBetween(-spread, spread))};
      // Degrees from 1 to 1000 go round more than once; 400 points the same way as 40. Every
      // target lies at the full radius from the group's origin.
      const double direction = static_cast<double>(randomBetween(1, 1000)) * kPi / 180.0;
      const rt::Vec2 target{static_cast<float>(std::cos(direction) * radius),
                            static_cast<float>(std::sin(direction) * radius)};
      auto star = display.newImage(firework.get(), "images/star.png", start.x, start.y, size, size);
      star->anchorX = star->anchorY = 0.5f;
      restStar(*star, start);
      list.push_back({star, start, target});
    }
  }
}

void showFirework(double x, double y) {
  rt::Group* stars = effectsState.G_stars.get();
  if (!stars || effectsState.fireworkStars.empty()) {
    zprint('e', "showFirework: no fireworks prepared");
    return;
  }
  stars->toFront();
  const int count = static_cast<int>(effectsState.fireworkStars.size());
  // Counts from 1 and wraps: of ten fireworks, 9 is followed by 10 and 10 by 1.
  processFlags.lastFireworkShown = processFlags.lastFireworkShown % count + 1;
  const auto index = static_cast<std::size_t>(processFlags.lastFireworkShown - 1);
  if (index >= stars->children().size()) return;
  const std::shared_ptr<rt::Node> firework = stars->children()[index];
  // Hidden while its stars go back to their starts, and shown again below at the new point.
  firework->visible = false;

  std::vector<std::size_t> order(effectsState.fireworkStars[index].size());
  std::iota(order.begin(), order.end(), 0);
  rt::app().random().shuffle(order);

  auto& loop = rt::app().loop();
  for (std::size_t i : order) {
    const EffectsState::FireworkStar& entry = effectsState.fireworkStars[index][i];
    auto star = entry.image.lock();
    if (!star) continue;
    // A firework borrowed again before its last burst has ended starts over from its rest.
    loop.transitions().cancelAll(star.get());
    restStar(*star, entry.start);
    star->visible = true;

    rt::TransitionSpec tween;
    tween.to.x = entry.target.x;
    tween.to.y = entry.target.y;
    tween.to.alpha = 0.1f;
    tween.to.rotation = static_cast<float>(randomBetween(-300, 300));
    tween.delay = static_cast<rt::Millis>(randomBetween(1, 40));
    tween.time = static_cast<rt::Millis>(randomBetween(400, 1000));
    // The start is copied and the image locked only when the flight ends, so the callback needs
    // neither the star list nor a star that has been removed.
    tween.onComplete = [image = entry.image, start = entry.start] {
      if (auto s = image.lock()) restStar(*s, start);
    };
    loop.transition(star, std::move(tween));
  }
  firework->x = static_cast<float>(x);
  firework->y = static_cast<float>(y);
  firework->visible = true;
}

void do10Fireworks() {
  for (int i = 0; i < 10; ++i) {
    // The position is drawn when the step runs. Five prepared fireworks are each used twice by ten
    // shows, and a burst still in flight is then restarted by showFirework.
    go2(Step{static_cast<double>(randomBetween(1, 1000)), "do10Fireworks", [] {
               showFirework(static_cast<double>(randomBetween(1, static_cast<long long>(layoutUnits.W))),
                            static_cast<double>(randomBetween(1, static_cast<long long>(layoutUnits.H))));
               playFireworkSound();
             }});
  }
}

}  // namespace tessaly
