// Work off the loop's thread: its results come back in a frame, in the order the work started,
// and none comes back once its owner has gone.
#include "runtime/core/off_loop.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace rt {
namespace {

using namespace std::chrono_literals;

TEST(OffLoop, ResultsComeBackInAFrameInTheOrderTheWorkStarted) {
  Loop loop;
  OffLoop off(loop);
  std::atomic<bool> release{false};
  std::vector<std::string> handedBack;
  const auto mainThread = std::this_thread::get_id();
  // This job holds its thread until the test sets the flag, which fixes the order of finishing:
  // the second job is done first.
  off.run<std::string>(
      [&] {
        while (!release) std::this_thread::sleep_for(1ms);
        return std::string("slow");
      },
      [&](std::string r) {
        EXPECT_EQ(std::this_thread::get_id(), mainThread);
        handedBack.push_back(r);
      });
  off.run<std::string>([] { return std::string("quick"); }, [&](std::string r) { handedBack.push_back(r); });

  // Gives the quick job time to finish, so that the frame below has a result it could wrongly hand
  // over.
  std::this_thread::sleep_for(20ms);
  loop.advance(16);
  EXPECT_TRUE(handedBack.empty()) << "the quick one waits for the slow one started before it";
  release = true;
  // Blocks until the work is done but hands nothing back. The flag must be set first, or this
  // would wait forever.
  off.waitForRunning();
  EXPECT_TRUE(handedBack.empty()) << "nothing comes back outside a frame";
  loop.advance(16);
  EXPECT_EQ(handedBack, (std::vector<std::string>{"slow", "quick"}));
  EXPECT_TRUE(off.idle());
}

TEST(OffLoop, WorkStillRunningWhenTheOwnerGoesIsWaitedForAndDropped) {
  Loop loop;
  std::atomic<bool> finished{false};
  bool handedBack = false;
  {
    // Leaving this scope destroys the owner while its job still sleeps. The destructor waits for
    // the job, which writes to a variable of this test, and then drops the result.
    OffLoop off(loop);
    off.run<int>(
        [&] {
          std::this_thread::sleep_for(30ms);
          finished = true;
          return 1;
        },
        [&](int) { handedBack = true; });
  }
  EXPECT_TRUE(finished);
  // A result left in the loop's queue would be handed over in this frame.
  loop.advance(16);
  EXPECT_FALSE(handedBack);
}

}  // namespace
}  // namespace rt
