/*
 * Scatters short-lived white stars over the screen while leaving a rectangle around the prize
 * free. The entry point replaces the old group, measures the rectangle once and schedules the
 * first tick; each tick draws its stars and schedules the next. The chain has no timer to cancel:
 * it ends when a tick finds its group gone or the button pressed.
 */
#include "effects/reward_fireworks.h"

#include <memory>

#include "base/go2.h"
#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "effects/effects_state.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

constexpr double kTick = 50;
constexpr int kPointsPerTick = 20;

long long randomBetween(long long lo, long long hi) { return rt::app().random().between(lo, hi); }

// The box as it stands in its parent, widened by half a star on every side: a star centred
// outside it does not reach into the prize.
rt::Bounds keepClear(const rt::Node& box, float starSize) {
  const rt::Vec2 size = box.boxSize();
  const float w = size.x * box.xScale, h = size.y * box.yScale;
  // With x 100, anchorX 0.5 and a scaled width of 80, left is 60; a star of 20 widens the span to
  // 50 up to 150.
  const float left = box.x - box.anchorX * w, top = box.y - box.anchorY * h;
  const float margin = starSize / 2;
  return {left - margin, top - margin, left + w + margin, top + h + margin};
}

void sparkle(GroupRef group, rt::Bounds clear) {
  rt::Group* target = group.get();
  if (!target || effectsState.levelUpGreatButtonPressed) return;
  auto& display = rt::app().display();
  const auto size = static_cast<float>(layoutUnits.W10);
  for (int i = 0; i < kPointsPerTick; ++i) {
    const rt::Vec2 p{static_cast<float>(randomBetween(1, static_cast<long long>(layoutUnits.W))),
                     static_cast<float>(randomBetween(1, static_cast<long long>(layoutUnits.H)))};
    // A point inside is dropped, not drawn again, so a tick may show fewer than twenty stars.
    if (p.x > clear.xMin && p.x < clear.xMax && p.y > clear.yMin && p.y < clear.yMax) continue;
    auto star = display.newImage(target, "images/whitestar.png", p.x, p.y, size, size);
    star->anchorX = star->anchorY = 0.5f;
    rt::TransitionSpec fade;
    fade.to.alpha = 0;
    fade.delay = 50;
    // A star lasts 50 + 500 ms, about eleven ticks, so some 220 stars at most are on the screen
    // together.
    fade.time = 500;
    fade.onComplete = [star = rt::Ref<rt::Node>(star)]() mutable { star.remove(); };
    rt::app().loop().transition(star, std::move(fade));
  }
  go2(Step{kTick, "reward fireworks", [group, clear] { sparkle(group, clear); }});
}

}  // namespace

std::shared_ptr<rt::Group> showRewardFireworks(const rt::Node& box) {
  screenGroups.G_rewardFireworks.remove();
  auto group = rt::app().display().newGroup(nullptr);
  group->name = "G_rewardFireworks";
  screenGroups.G_rewardFireworks = group;
  // Measured only here, so the box must already have its final place, scale and anchor.
  const rt::Bounds clear = keepClear(box, static_cast<float>(layoutUnits.W10));
  go2(Step{kTick, "reward fireworks", [ref = GroupRef(group), clear] { sparkle(ref, clear); }});
  return group;
}

}  // namespace tessaly
