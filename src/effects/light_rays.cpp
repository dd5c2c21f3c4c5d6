/*
 * Draws a sweep of light from left to right as timed bursts, each a faint disc with turning wedges
 * and stars. The entry point creates one group, picks each burst's place and schedules it; the
 * burst later draws into that group and gives its rays and stars the same three-part animation. A
 * shared Sweep holds the group and the count of unfinished stars, and the star that brings the
 * count to zero removes the group.
 */
#include "effects/light_rays.h"

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

#include "base/base_state.h"
#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

constexpr int kBursts = 20, kRaysPerBurst = 5, kStarsPerRay = 2;
constexpr float kPeakAlpha = 0.7f, kSweep = 22;

long long randomBetween(long long lo, long long hi) { return rt::app().random().between(lo, hi); }

// A random height inside the middle eight tenths of the screen.
float randomY() {
  const auto top = static_cast<long long>(std::floor(layoutUnits.H10));
  return static_cast<float>(
      randomBetween(top + 1, static_cast<long long>(std::floor(layoutUnits.H10 + layoutUnits.H80))));
}

struct Sweep {
  GroupRef group;
  // 20 * 5 * 2 = 200. This must equal the stars the bursts create, or the group would go too early
  // or stay.
  int starsLeft = kBursts * kRaysPerBurst * kStarsPerRay;
};

// Fades in while turning by the sweep, then fades out and calls `gone`.
void animate(const std::shared_ptr<rt::Node>& node, float turn, std::function<void()> gone) {
  const auto t = static_cast<rt::Millis>(baseState.transitionTime);
  auto& loop = rt::app().loop();
  rt::TransitionSpec in;
  in.to.alpha = kPeakAlpha;
  in.time = 0.15 * t;
  loop.transition(node, std::move(in));
  rt::TransitionSpec turning;
  // The goal is relative to the present angle, so a node's rotation must be set before it is
  // animated.
  turning.to.rotation = node->rotation + turn;
  turning.time = 0.7 * t;
  loop.transition(node, std::move(turning));
  // With a transition time of 1000 the turn ends at 700 and this fade runs from 700 to 800. It
  // finishes last, so `gone` may remove the node.
  rt::TransitionSpec out;
  out.to.alpha = 0;
  out.delay = 0.7 * t;
  out.time = 0.1 * t;
  out.onComplete = std::move(gone);
  loop.transition(node, std::move(out));
}

void burst(const std::shared_ptr<Sweep>& sweep, float x, float y) {
  rt::Group* group = sweep->group.get();
  if (!group) return;
  auto& display = rt::app().display();
  const auto w01 = static_cast<float>(layoutUnits.W01), w10 = static_cast<float>(layoutUnits.W10);
  const auto aspect = static_cast<float>(layoutUnits.W / layoutUnits.H);

  auto disc = display.newCircle(group, x, y, w01);
  disc->anchorX = disc->anchorY = 0.5f;
  disc->alpha = kPeakAlpha / 4;
  // The five rays share one disc; the first to finish removes it.
  rt::Ref<rt::Node> discRef = disc;

  // The wedge points up from the burst; it turns about a pivot at its horizontal middle and
  // 1/aspect of its height from its top.
  const float top = -2 * static_cast<float>(layoutUnits.H) * aspect, bottom = -w01 * aspect;
  const std::vector<rt::Vec2> corners{{-w01, bottom}, {-w10, top}, {w10, top}, {w01, bottom}};
  // With W 1000, H 500 and W01 10, aspect is 2, top -2000, bottom -20 and the pivot -1010, which
  // matches anchorY 0.5.
  const float pivotY = top + (bottom - top) / aspect;

  for (int k = kRaysPerBurst; k >= 1; --k) {
    auto ray = display.newPolygon(group, x, y + pivotY, corners);
    ray->anchorX = 0.5f;
    ray->anchorY = 1 / aspect;
    ray->fill = rt::Paint::linear({0.75f, 0.75f, 0.75f, 1}, {1, 1, 1, 1}, rt::Paint::Direction::Down);
    ray->alpha = 0;
    // k from 1 to 4 gives each ray its own quarter turn; k = 5 gives 361 to 432 degrees, the same
    // quarter as k = 1.
    ray->rotation = static_cast<float>((k - 1) * 90 + randomBetween(1, 72));
    const float turn = randomBetween(0, 1) ? kSweep : -kSweep;
    animate(ray, turn, [ray = rt::Ref<rt::Node>(ray), discRef]() mutable {
      ray.remove();
      discRef.remove();
    });

    for (int s = 0; s < kStarsPerRay; ++s) {
      const auto size = static_cast<float>(layoutUnits.W30);
      auto star = display.newImage(group, "images/whitestar.png", x + w10, randomY(), size, size);
      star->anchorX = star->anchorY = 0.5f;
      star->rotation = static_cast<float>(randomBetween(1, 360));
      star->alpha = 0;
      animate(star, turn, [star = rt::Ref<rt::Node>(star), sweep]() mutable {
        star.remove();
        if (--sweep->starsLeft == 0) sweep->group.remove();
      });
    }
  }
}

}  // namespace

void showLightRays(std::function<void()> after) {
  const double t = baseState.transitionTime;
  if (after) go2(Step{t / 2, "showLightRays after", std::move(after)});

  auto group = rt::app().display().newGroup(nullptr);
  group->name = "G_rays";
  screenGroups.G_rays = group;
  auto sweep = std::make_shared<Sweep>();
  sweep->group = group;

  std::vector<Step> bursts;
  bursts.reserve(kBursts);
  for (int i = 1; i <= kBursts; ++i) {
    // The middle of the i-th of twenty equal columns: with W 1000, 25, 75 and so on up to 975.
    const auto x = static_cast<float>((i - 1) * layoutUnits.W / kBursts + layoutUnits.W / (2 * kBursts));
    const float y = randomY();
    bursts.emplace_back(i * t / kBursts, "light ray burst", [sweep, x, y] { burst(sweep, x, y); });
  }
  go2(bursts);
}

}  // namespace tessaly
