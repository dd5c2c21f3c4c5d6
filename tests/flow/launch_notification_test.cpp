// The notification the game was started from is handed to the notification listener during
// the start itself, before any screen could do the same work.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>

#include "base/base_state.h"
#include "economy/economy_state.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "runtime/platform/device.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"
#include "support/game_fixture.h"

namespace {

using tessaly::baseState;
using tessaly::economyState;
using tessaly::G;

struct LaunchCase {
  const char* name;
  std::optional<rt::LaunchNotification> launched;
  bool freeLivesGiven;  // a reminder brings the daily free lives and takes the old series and badge down
  int badgeAfter;       // the badge was 3 when the game started
};

void PrintTo(const LaunchCase& c, std::ostream* out) { *out << c.name; }

class LaunchNotification : public tessaly::testing::GameTest, public ::testing::WithParamInterface<LaunchCase> {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    tessaly::resetProcess();  // the entry runs before any V exists
  }
};

TEST_P(LaunchNotification, ReachesTheListenerDuringTheStart) {
  const LaunchCase& c = GetParam();
  G.lives = 0;
  G.lastDayPlayed = "01012000";
  G.triviaEncouragementCounter = 3;  // no welcome alert
  ASSERT_TRUE(tessaly::saveGame());
  app().device().setBadge(3);
  app().device().launchNotification = c.launched;

  tessaly::entry();
  advance(1);  // the start itself; nothing past the splash has been built
  ASSERT_TRUE(baseState.exists);
  EXPECT_EQ(G.lives.number(), c.freeLivesGiven ? economyState.freeLivesTomorrow : 0);
  EXPECT_EQ(G.lastDayPlayed.text() != "01012000", c.freeLivesGiven);
  EXPECT_EQ(app().device().badge(), c.badgeAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, LaunchNotification,
    ::testing::Values(LaunchCase{"none", std::nullopt, false, 3},
                      LaunchCase{"reminder", rt::LaunchNotification{"local", 1, "Come Back and Play More Bible Now!"},
                                 true, 0},
                      LaunchCase{"pushWithBadge", rt::LaunchNotification{"remote", 3, "News"}, false, 0}),
    [](const ::testing::TestParamInfo<LaunchCase>& kind) { return std::string(kind.param.name); });

}  // namespace
