#include <gtest/gtest.h>

#include "runtime/core/loop.h"
#include "runtime/display/node.h"

namespace {

struct EasingCase {
  rt::Easing easing;
  double atHalf;  // fraction of the change at the midpoint
};

class EasingMidpoint : public ::testing::TestWithParam<EasingCase> {};

TEST_P(EasingMidpoint, ValueAtHalfTime) {
  rt::Loop loop;
  auto rect = std::make_shared<rt::Rect>(10, 10);
  rt::TransitionSpec tween;
  tween.to.x = 100;
  tween.time = 1000;
  tween.easing = GetParam().easing;
  loop.transition(rect, tween);
  loop.advance(500);
  EXPECT_NEAR(rect->x, 100 * GetParam().atHalf, 1e-3);
}

INSTANTIATE_TEST_SUITE_P(AllEasings, EasingMidpoint,
                         ::testing::Values(EasingCase{rt::Easing::Linear, 0.5}, EasingCase{rt::Easing::InCubic, 0.125},
                                           EasingCase{rt::Easing::OutCubic, 0.875},
                                           EasingCase{rt::Easing::InOutCubic, 0.5},
                                           EasingCase{rt::Easing::InBack, -0.0876975},
                                           EasingCase{rt::Easing::OutBack, 1.0876975},
                                           EasingCase{rt::Easing::ContinuousLoop, 1.0}));

TEST(Transitions, DelayThenCompletionWithEndValues) {
  rt::Loop loop;
  auto rect = std::make_shared<rt::Rect>(10, 20);
  rect->alpha = 0;
  int done = 0;
  rt::TransitionSpec tween;
  tween.to.alpha = 1;
  tween.to.width = 50;
  tween.to.fill = rt::Color{1, 0, 0, 1};
  tween.delay = 200;
  tween.time = 100;
  tween.onComplete = [&] { ++done; };
  loop.transition(rect, tween);
  loop.advance(200);
  EXPECT_FLOAT_EQ(rect->alpha, 0);  // the delay has only just passed
  loop.advance(50);
  EXPECT_NEAR(rect->width, 30, 1e-3);
  loop.advance(50);
  EXPECT_EQ(done, 1);
  EXPECT_FLOAT_EQ(rect->alpha, 1);
  EXPECT_FLOAT_EQ(rect->width, 50);
  EXPECT_EQ(rect->fill.color, (rt::Color{1, 0, 0, 1}));
  EXPECT_FALSE(loop.transitions().active());
}

TEST(Transitions, EndlessRepeatsFromTheStartAndNeverCompletes) {
  rt::Loop loop;
  auto circle = std::make_shared<rt::Circle>(5);
  bool completed = false;
  rt::TransitionSpec tween;
  tween.to.rotation = 360;
  tween.time = 1000;
  tween.iterations = 0;
  tween.onComplete = [&] { completed = true; };
  const auto id = loop.transition(circle, tween);
  loop.advance(2250);
  EXPECT_NEAR(circle->rotation, 90, 1e-2);
  EXPECT_TRUE(loop.transitions().running(id));
  EXPECT_TRUE(loop.cancel(id));
  loop.advance(1000);
  EXPECT_NEAR(circle->rotation, 90, 1e-2);
  EXPECT_FALSE(completed);
}

TEST(Transitions, CancelledOrRemovedObjectStopsWithoutCompletion) {
  rt::Loop loop;
  auto group = std::make_shared<rt::Group>();
  auto child = std::make_shared<rt::Rect>(1, 1);
  group->insert(child);
  int done = 0;
  rt::TransitionSpec tween;
  tween.to.y = 100;
  tween.time = 100;
  tween.onComplete = [&] { ++done; };
  loop.transition(child, tween);
  loop.advance(50);
  group->removeSelf();  // taking the parent away takes the child's transition too
  loop.advance(100);
  EXPECT_EQ(done, 0);
  EXPECT_FALSE(loop.transitions().active());
}

TEST(Transitions, CompleteJumpsToTheEnd) {
  rt::Loop loop;
  auto rect = std::make_shared<rt::Rect>(1, 1);
  int done = 0;
  rt::TransitionSpec tween;
  tween.to.x = 40;
  tween.time = 1000;
  tween.delay = 500;
  tween.onComplete = [&] { ++done; };
  const auto id = loop.transition(rect, tween);
  loop.transitions().complete(id);
  EXPECT_FLOAT_EQ(rect->x, 40);
  EXPECT_EQ(done, 1);
}

}  // namespace
