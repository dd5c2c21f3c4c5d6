/*
 * Queues callbacks on an rt::Loop, moves its clock by hand with advance() or runFrame(), and
 * compares what ran, and in what order, with an exact expectation. Times are milliseconds on the
 * loop's own clock, so the tests do not wait. Callbacks write into locals of the test by
 * reference, and the clock is moved only while those locals are alive.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "runtime/core/loop.h"

namespace {

// The second advance(5) counts on from 15 and lands exactly on 20, so a timer due at the very end
// of an advance is included.
TEST(Timers, FireInDueOrderThenSchedulingOrder) {
  rt::Loop loop;
  std::string fired;
  loop.after(20, [&] { fired += "c"; });
  loop.after(10, [&] { fired += "a"; });
  loop.after(10, [&] { fired += "b"; });
  loop.advance(15);
  EXPECT_EQ(fired, "ab");
  loop.advance(5);
  EXPECT_EQ(fired, "abc");
}

TEST(Timers, CancelledBeforeItFiresNeverRuns) {
  rt::Loop loop;
  int runs = 0;
  const rt::TimerId id = loop.after(100, [&] { ++runs; });
  loop.advance(99);
  EXPECT_TRUE(loop.pending(id));
  EXPECT_TRUE(loop.cancel(id));
  EXPECT_FALSE(loop.cancel(id));
  loop.advance(1000);
  EXPECT_EQ(runs, 0);
}

// The first callback can use doomed, which is assigned after it was queued, because after() only
// queues. The delay of 5 counts from the callback's own time, 10 + 5 = 15, not from the end of the
// advance.
TEST(Timers, CallbacksMayScheduleAndCancelOthers) {
  rt::Loop loop;
  std::vector<double> times;
  rt::TimerId doomed;
  loop.after(10, [&] {
    times.push_back(loop.now());
    loop.cancel(doomed);
    loop.after(0, [&] { times.push_back(loop.now()); });  // same moment, still runs now
    loop.after(5, [&] { times.push_back(loop.now()); });
  });
  doomed = loop.after(12, [&] { times.push_back(-1); });
  loop.advance(100);
  EXPECT_EQ(times, (std::vector<double>{10, 10, 15}));
}

TEST(Timers, EachRunsAtItsOwnTimeWithinOneAdvance) {
  rt::Loop loop;
  std::vector<double> at;
  for (double d : {1.0, 2001.0, 500.0}) loop.after(d, [&] { at.push_back(loop.now()); });
  loop.advance(3000);
  EXPECT_EQ(at, (std::vector<double>{1, 500, 2001}));
  EXPECT_DOUBLE_EQ(loop.now(), 3000);
}

TEST(WallClock, SettableAndRunsWithTheLoop) {
  rt::Loop loop;
  const auto noon = std::chrono::sys_days{std::chrono::year{2026} / 12 / 24} + std::chrono::hours{12};
  loop.setWallClock(noon);
  loop.advance(90'000);
  EXPECT_EQ(std::chrono::duration_cast<std::chrono::seconds>(loop.wallClock() - noon).count(), 90);
}

// The timer is queued before two of the hooks and with no delay, yet it comes after all four.
// Within the Network stage the order of adding is kept.
TEST(FrameHooks, InputThenNetworkThenTheRestThenTimers) {
  // Subsystems add their hooks as they are made; the windowed run adds the platform's
  // input last of all, yet it must run first.
  rt::Loop loop;
  std::vector<std::string> order;
  loop.addFrameHook([&] { order.push_back("audio"); });
  loop.addFrameHook([&] { order.push_back("http"); }, rt::Loop::Stage::Network);
  loop.after(0, [&] { order.push_back("timer"); });
  loop.addFrameHook([&] { order.push_back("fake http"); }, rt::Loop::Stage::Network);
  loop.addFrameHook([&] { order.push_back("input"); }, rt::Loop::Stage::Input);
  loop.runFrame(1);
  EXPECT_EQ(order, (std::vector<std::string>{"input", "http", "fake http", "audio", "timer"}));
}

}  // namespace
