/*
 * Runs transitions on display objects by advancing a Loop by hand, so every value can be worked
 * out from the elapsed milliseconds. A TransitionSpec gives the end values, delay, time, easing
 * and completion callback, and loop.transition returns an id for cancelling or completing it. The
 * tests cover the easing curves, the ways a transition can end, and what happens to the others
 * when one is cancelled or started in between.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "runtime/core/loop.h"
#include "runtime/display/node.h"

namespace {

// One easing and the share of the change it has made at half time. InCubic gives 0.5 * 0.5 * 0.5 =
// 0.125 and OutCubic mirrors it with 1 - 0.125 = 0.875. The Back curves leave the range 0 to 1:
// InBack puts x at about -8.77 on its way to 100.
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
  // The 100 ms of change start after the 200 ms delay. At 250 ms half of it is done, so the width
  // is 10 + (50 - 10) / 2 = 30, and at 300 ms the end values are set and the callback has run
  // once.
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
  // Zero iterations means without end. After 2250 ms two full rounds are over and the third is a
  // quarter through, so the rotation is 360 / 4 = 90.
  tween.iterations = 0;
  tween.onComplete = [&] { completed = true; };
  const auto id = loop.transition(circle, tween);
  loop.advance(2250);
  EXPECT_NEAR(circle->rotation, 90, 1e-2);
  EXPECT_TRUE(loop.transitions().running(id));
  // Cancelling leaves the rotation where it stood, neither back at 0 nor on to 360, and does not
  // run the callback.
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
  // No time has passed, so the transition is still within its delay. Completing it skips both the
  // delay and the change, and the callback has run by the time the call returns.
  loop.transitions().complete(id);
  EXPECT_FLOAT_EQ(rect->x, 40);
  EXPECT_EQ(done, 1);
}

// Star i owns ids[2 * i] and ids[2 * i + 1], with targets 10 * (i + 1) and 20 * (i + 1). Of the 12
// transitions, star 2 loses both of its own and star 4 its second, which leaves 9.
TEST(Transitions, CancellingOneObjectLeavesTheOthersInTheirOrder) {
  rt::Loop loop;
  std::vector<std::shared_ptr<rt::Rect>> stars;
  std::vector<int> completed;
  std::vector<rt::TransitionId> ids;
  for (int i = 0; i < 6; ++i) {
    stars.push_back(std::make_shared<rt::Rect>(1, 1));
    for (float to : {10.0f, 20.0f}) {  // two on each: the later one wins while both run
      rt::TransitionSpec tween;
      tween.to.x = to * static_cast<float>(i + 1);
      tween.time = 100;
      tween.onComplete = [&completed, i] { completed.push_back(i); };
      ids.push_back(loop.transition(stars.back(), tween));
    }
  }
  loop.transitions().cancelAll(stars[2].get());
  loop.transitions().cancelAll(stars[2].get());  // nothing left of it: no effect
  loop.cancel(ids[9]);                           // the second one of star 4
  EXPECT_FALSE(loop.transitions().running(ids[4]));
  EXPECT_TRUE(loop.transitions().running(ids[8]));
  EXPECT_EQ(loop.transitions().size(), 9u);
  loop.advance(50);
  EXPECT_FLOAT_EQ(stars[2]->x, 0);
  EXPECT_FLOAT_EQ(stars[4]->x, 25) << "halfway to 50: only its first one runs";
  // A completion may start and cancel others: the new one runs from the next step.
  stars.push_back(std::make_shared<rt::Rect>(1, 1));
  rt::TransitionSpec late;
  late.to.y = 10;
  late.time = 100;
  // Ends only the first transition of star 0. Its second, ids[1], goes on and accounts for the
  // single 0 in the longer list below.
  loop.transitions().complete(ids[0]);
  EXPECT_EQ(completed, (std::vector<int>{0}));
  completed.clear();
  rt::TransitionId started;
  rt::TransitionSpec chained = late;
  // The callback looks up stars.back() when it runs, which is the seventh star added above and not
  // stars[5], the one this transition moves.
  chained.onComplete = [&] { started = loop.transition(stars.back(), late); };
  loop.transition(stars[5], chained);
  loop.advance(100);
  // The order is that of starting, with gaps where transitions were cancelled or already
  // completed: one each for stars 0 and 4, two each for 1, 3 and 5, none for 2.
  EXPECT_EQ(completed, (std::vector<int>{0, 1, 1, 3, 3, 4, 5, 5}));
  EXPECT_TRUE(loop.transitions().running(started));
  loop.advance(100);
  EXPECT_FLOAT_EQ(stars.back()->y, 10);
  EXPECT_FALSE(loop.transitions().active());
}

}  // namespace
