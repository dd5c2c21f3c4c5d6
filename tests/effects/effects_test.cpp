// Flow tests of the shared effects on a headless runtime: what a player would see of the
// fireworks, the light rays, the level-up sparkle and the turning circles.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "audio/sound_effects.h"
#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "effects/effects_state.h"
#include "effects/fireworks.h"
#include "effects/light_rays.h"
#include "effects/reward_fireworks.h"
#include "effects/rotating_circles.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "runtime/audio/audio.h"
#include "runtime/core/loop.h"
#include "runtime/display/display.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"

namespace tessaly {
namespace {

using testing::GameTest;

// Steps the loop's time with advance() and inspects the display tree in between: node counts,
// positions, visibility and the trace of sounds. Fireworks are a fixed pool: prepareFireworks must
// run first to build the groups and their stars, and showFirework then borrows them in turn. Their
// groups live in effectsState, while the radius and the last one shown live in processFlags and
// outlast a restart. The reward sparkle and light rays make nodes as they run, so their tests
// check that these go away again. countNodes counts everything below a group but not the group
// itself.
std::size_t countNodes(const rt::Group& g) {
  std::size_t n = 0;
  for (const auto& child : g.children()) {
    ++n;
    if (child->kind() == rt::NodeKind::Group) n += countNodes(static_cast<const rt::Group&>(*child));
  }
  return n;
}

// Fireworks are numbered from 1 and children from 0. at() throws if the pool has no such number;
// the pool must have been prepared.
rt::Group& firework(int number) {
  return static_cast<rt::Group&>(*effectsState.G_stars.get()->children().at(static_cast<std::size_t>(number - 1)));
}

class Effects : public GameTest {};

// The level is a GamerField because the record may hold it as text or as a number, and both forms
// are tried. The last two fields are the expected pool size and the stars in each firework.
struct DeviceCase {
  int isAndroid;
  GamerField apiLevel;
  std::size_t fireworks, stars;
};

GamerField text(const char* s) {
  GamerField f;
  f = s;
  return f;
}
GamerField number(int v) {
  GamerField f;
  f = v;
  return f;
}

TEST_F(Effects, FireworksAreSizedForTheDevice) {
  // Only Android with level 27 gets the small set of 5 by 50, whether the level is text or a
  // number. Level 28, a level that is not a number, and "27" off Android all get 10 by 100.
  const DeviceCase cases[] = {
      {1, text("27"), 5, 50},           {1, number(27), 5, 50},   {1, text("28"), 10, 100},
      {0, text("iPhone12,1"), 10, 100}, {0, text("27"), 10, 100}, {1, text("none"), 10, 100},
  };
  for (const DeviceCase& c : cases) {
    SCOPED_TRACE(c.apiLevel.json().dump() + (c.isAndroid ? " on Android" : " elsewhere"));
    // Sizes once chosen are kept, so without this reset the first case's 5 and 50 would carry over
    // to the later ones.
    testing::resetGameRecords();
    initializeVariablesOnce();
    // Set after the initialisation, so that it cannot overwrite the case's values.
    effectsState.isAndroid = c.isAndroid;
    G.androidApiLeveloriOSmodel = c.apiLevel;
    prepareFireworks();
    ASSERT_TRUE(effectsState.G_stars);
    ASSERT_EQ(effectsState.G_stars.get()->numChildren(), c.fireworks);
    for (std::size_t f = 1; f <= c.fireworks; ++f) EXPECT_EQ(firework(static_cast<int>(f)).numChildren(), c.stars);
    EXPECT_GE(processFlags.fireworkRadius, std::floor(0.26 * layoutUnits.W));
    EXPECT_LE(processFlags.fireworkRadius, std::floor(0.3 * layoutUnits.H));
    // prepareFireworks keeps a pool that still stands, so this one has to go before the next case.
    effectsState.G_stars.remove();
  }
}

TEST_F(Effects, SizesAreKeptForTheRunAndStarsBuiltOncePerStart) {
  prepareFireworks();
  const double radius = processFlags.fireworkRadius;
  rt::Group* first = effectsState.G_stars.get();
  prepareFireworks();
  EXPECT_EQ(effectsState.G_stars.get(), first) << "a second call keeps the fireworks of this start";

  // A restart builds the stars anew with the sizes of the run, whatever the record says now.
  effectsState.G_stars.remove();
  // Unlike the full reset between the device cases, a restart keeps the sizes already chosen.
  resetForRestart();
  initializeVariablesOnce();
  effectsState.isAndroid = 1;
  // Level 21 would mean five fireworks if the sizes were worked out again; ten groups show that
  // they were not.
  G.androidApiLeveloriOSmodel = "21";
  prepareFireworks();
  EXPECT_NE(effectsState.G_stars.get(), nullptr);
  EXPECT_EQ(effectsState.G_stars.get()->numChildren(), 10u);
  EXPECT_EQ(processFlags.fireworkRadius, radius);
}

TEST_F(Effects, EleventhFireworkReusesTheFirst) {
  prepareFireworks();
  // The pool holds ten, so the eleventh call wraps round and moves firework 1 from (10, 20) to
  // (110, 220).
  for (int i = 1; i <= 11; ++i) showFirework(10.0 * i, 20.0 * i);
  const rt::Group& first = firework(1);
  EXPECT_TRUE(first.visible);
  EXPECT_FLOAT_EQ(first.x, 110);
  EXPECT_FLOAT_EQ(first.y, 220);
  for (int f = 2; f <= 10; ++f) {
    EXPECT_FLOAT_EQ(firework(f).x, 10.0f * f) << "firework " << f;
    EXPECT_FLOAT_EQ(firework(f).y, 20.0f * f) << "firework " << f;
  }
  EXPECT_EQ(processFlags.lastFireworkShown, 1);
}

TEST_F(Effects, AVolleyCreatesNoObjectsAndEveryStarComesBackToRest) {
  prepareFireworks();
  rt::Group& stage = display().stage();
  // Taken once the pool exists, so any node created during the volley shows up as a difference.
  const std::size_t before = countNodes(stage);
  do10Fireworks();
  // Adds up visible stars over all samples, so one star may count many times. It only has to
  // exceed zero, to prove that the stars moved before their rest is checked.
  int bursting = 0;
  for (int ms = 0; ms < 2100; ms += 50) {
    advance(50);
    EXPECT_EQ(countNodes(stage), before) << "at " << ms + 50 << " ms";
    for (const auto& list : effectsState.fireworkStars) {
      for (const auto& star : list) bursting += star.image.get()->visible ? 1 : 0;
    }
  }
  EXPECT_GT(bursting, 0) << "the volley showed stars";
  for (const auto& list : effectsState.fireworkStars) {
    for (const auto& star : list) {
      const rt::Image& image = *star.image.get();
      EXPECT_FALSE(image.visible);
      // Exact equality is meant: a star has to be put back on its start, not merely end up near
      // it.
      EXPECT_EQ(image.x, star.start.x);
      EXPECT_EQ(image.y, star.start.y);
      EXPECT_EQ(image.rotation, 0);
    }
  }
}

// Every burst of a volley asks for its bang; the bangs heard run through the effects 1, 2,
// 3, 4, 3 and are never closer than 60 ms, however the bursts crowd.
TEST_F(Effects, AVolleySoundsItsBurstsThroughTheEffectCycle) {
  // Sound is switched on in the record before the sound system is initialised.
  G.soundOn = 1;
  initSoundAndMusic();
  prepareFireworks();
  do10Fireworks();
  advance(1100);
  std::vector<std::string> heard;
  std::vector<rt::Millis> at;
  for (const auto& played : app().trace().entries()) {
    if (played.kind != "sound") continue;
    heard.push_back(played.detail);
    at.push_back(played.at);
  }
  EXPECT_EQ(processFlags.lastFireworkShown, 10) << "ten bursts";
  const std::vector<int> cycle{1, 2, 3, 4, 3};
  ASSERT_FALSE(heard.empty());
  // Bursts that crowd together may share a bang, so fewer than ten are allowed, but not none.
  ASSERT_LE(heard.size(), 10u);
  for (std::size_t i = 0; i < heard.size(); ++i) {
    // The cycle has five steps, so the sixth bang, i = 5, is effect 1 again.
    EXPECT_EQ(heard[i], "sounds/firework" + std::to_string(cycle[i % 5]) + ".mp3") << "bang " << i + 1;
    if (i > 0) {
      EXPECT_GE(at[i] - at[i - 1], 60) << "bang " << i + 1;
    }
  }
}

// Five fireworks and ten bursts a volley: a firework goes up again while its stars still fly.
TEST_F(Effects, AFireworkBorrowedMidFlightStartsOverFromRest) {
  effectsState.isAndroid = 1;
  G.androidApiLeveloriOSmodel = "27";
  prepareFireworks();
  showFirework(100, 100);
  advance(300);
  // These four take fireworks 2 to 5, so the next call comes back to the first, 300 ms into its
  // flight.
  for (int i = 0; i < 4; ++i) showFirework(200, 200);
  showFirework(300, 400);  // the first again
  EXPECT_FLOAT_EQ(firework(1).x, 300);
  for (const auto& star : effectsState.fireworkStars[0]) {
    EXPECT_EQ(star.image.get()->x, star.start.x) << "moves from its start, not from mid-flight";
  }
  // No star of the new burst lands (or is put away by the old one) before 400 ms.
  advance(390);
  // It is now 690 ms since the first burst began and 390 ms since the second. An ending left over
  // from the first would have hidden stars by now.
  for (const auto& star : effectsState.fireworkStars[0]) EXPECT_TRUE(star.image.get()->visible);
  advance(700);
  for (const auto& star : effectsState.fireworkStars[0]) EXPECT_FALSE(star.image.get()->visible);
}

TEST_F(Effects, RewardSparkleNeverTouchesThePrizeAndStopsOnGreat) {
  auto prize =
      display().newRect(nullptr, static_cast<float>(layoutUnits.MW), static_cast<float>(layoutUnits.H50), 200, 120);
  // With the anchor in the middle, the 200 by 120 prize reaches 100 to each side and 60 up and
  // down, as the bounds below have it.
  prize->anchorX = prize->anchorY = 0.5f;
  const float half = static_cast<float>(layoutUnits.W10) / 2;
  const rt::Bounds inside{prize->x - 100, prize->y - 60, prize->x + 100, prize->y + 60};

  auto group = showRewardFireworks(*prize);
  ASSERT_TRUE(screenGroups.G_rewardFireworks);
  std::set<const rt::Node*> seen;
  for (int tick = 0; tick < 40; ++tick) {
    advance(25);
    for (const auto& star : group->children()) {
      // Pointers serve only as identities. A new star may get the address of one that is gone, so
      // the set can count too few but never too many, which suits a lower limit.
      seen.insert(star.get());
      const rt::Bounds b = star->contentBounds();
      // The comparisons are strict: a star whose edge just meets the prize does not overlap it.
      const bool overlaps =
          b.xMax > inside.xMin && b.xMin < inside.xMax && b.yMax > inside.yMin && b.yMin < inside.yMax;
      EXPECT_FALSE(overlaps) << "star at " << star->x << "," << star->y;
      EXPECT_FLOAT_EQ(b.width(), 2 * half);
    }
  }
  EXPECT_GT(seen.size(), 100u);

  // The flag stops new stars but lets those in flight fade out, so the group is empty only some
  // time later, and the loop must then have nothing left to do.
  effectsState.levelUpGreatButtonPressed = true;
  advance(50);
  const std::size_t left = group->numChildren();
  advance(700);
  EXPECT_EQ(group->numChildren(), 0u) << left << " stars were still fading when Great! was pressed";
  EXPECT_FALSE(loop().busy());
}

TEST_F(Effects, ANewSparkleReplacesTheOldOne) {
  auto prize = display().newRect(nullptr, 0, 0, 10, 10);
  auto first = showRewardFireworks(*prize);
  auto second = showRewardFireworks(*prize);
  // The test still holds the old group, so it can see that it was taken off the display and that
  // its stars went too.
  EXPECT_TRUE(first->removed());
  EXPECT_EQ(screenGroups.G_rewardFireworks.get(), second.get());
  advance(200);
  EXPECT_EQ(first->numChildren(), 0u);
  // Removing the group from outside must also end its timers, or the loop would stay busy.
  second->removeSelf();
  advance(600);
  EXPECT_FALSE(loop().busy()) << "a removed sparkle stops";
}

TEST_F(Effects, LightRaysSweepOnceAndClearAway) {
  bool after = false;
  rt::Millis calledAt = -1;
  const rt::Millis start = loop().now();
  showLightRays([&] {
    after = true;
    calledAt = loop().now() - start;
  });
  // Shared ownership keeps removed nodes alive, so their kind and size can still be read at the
  // end and no address is used twice, which makes the counts exact.
  std::set<std::shared_ptr<rt::Node>> shown;
  // Goes frame by frame to catch nodes that live only briefly. The limit of 2000 ms ends the loop
  // if the group never goes.
  while (screenGroups.G_rays && loop().now() - start < 2000) {
    for (const auto& child : screenGroups.G_rays.get()->children()) shown.insert(child);
    advance(rt::Loop::kFrame);
  }
  EXPECT_TRUE(after);
  EXPECT_NEAR(calledAt, 225, 1);
  EXPECT_FALSE(screenGroups.G_rays) << "the group goes with its last star";
  EXPECT_NEAR(loop().now() - start, 810, 20);

  std::size_t discs = 0, rays = 0, stars = 0;
  for (const auto& n : shown) {
    discs += n->kind() == rt::NodeKind::Circle;
    rays += n->kind() == rt::NodeKind::Polygon;
    stars += n->kind() == rt::NodeKind::Image;
    if (n->kind() == rt::NodeKind::Polygon) {
      EXPECT_FLOAT_EQ(n->boxSize().x, static_cast<float>(2 * layoutUnits.W10));
    }
  }
  // Over the whole sweep that is five rays and ten stars for each disc.
  EXPECT_EQ(discs, 20u);
  EXPECT_EQ(rays, 100u);
  EXPECT_EQ(stars, 200u);
}

TEST_F(Effects, RotatingCirclesCentreOnTheIconAndTurn) {
  auto group = display().newGroup(nullptr);
  // Without an icon there is nothing to centre on: the result is empty and the group stays
  // untouched.
  EXPECT_FALSE(showRotatingCircles(group.get(), nullptr, true).has_value());
  EXPECT_EQ(group->numChildren(), 0u);

  auto icon = display().newImage(group.get(), "images/coin.png", 100, 200, 80, 80);
  auto circles = showRotatingCircles(group.get(), icon.get(), true);
  ASSERT_TRUE(circles.has_value());
  const rt::Image& image = *circles->image.get();
  const rt::Bounds b = image.contentBounds();
  // The icon's position is its top left corner, so its centre is 100 + 40 across and 200 + 40
  // down.
  EXPECT_NEAR((b.xMin + b.xMax) / 2, 140, 0.01);
  EXPECT_NEAR((b.yMin + b.yMax) / 2, 240, 0.01);
  EXPECT_FLOAT_EQ(image.width, 92);
  EXPECT_EQ(image.alpha, 0);

  advance(400);
  EXPECT_FLOAT_EQ(image.alpha, 1);
  advance(9600);
  // After 10000 ms in all, the circles have made one full turn.
  EXPECT_NEAR(image.rotation, 360, 1);
  loop().cancel(circles->turning);
  advance(1000);
  // Had the turn gone on, this further second would have added about 36°, far beyond the tolerance
  // of 1.
  EXPECT_NEAR(image.rotation, 360, 1) << "cancelling the turn stops the circles";
}

}  // namespace
}  // namespace tessaly
