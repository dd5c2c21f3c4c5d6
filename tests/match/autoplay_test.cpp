// A hundred passages played by the automation: the saved progress and counters agree with
// what was recorded, verse for verse.
#include "match/autoplay.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <numeric>
#include <set>
#include <string>

#include "runtime/core/files.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "state/progress_list.h"
#include "support/game_fixture.h"

namespace {

// Lets the automation play a hundred passages and then reads the saved files back, to check that
// the progress list, the counters and the saved position agree with the result that autoplay()
// returns.
class Autoplay : public tessaly::testing::GameTest {
 protected:
  nlohmann::json saved(const char* file) const {
    const auto text = rt::readWholeFile(documents() / file);
    // Parsing does not throw: a damaged file gives a discarded value and a missing one gives null,
    // so either fails the is_array checks below.
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  }
};

TEST_F(Autoplay, AHundredPassagesLeaveConsistentCounters) {
  tessaly::setUnsetGamerVariables();
  // The fixed seed makes the random choices repeatable, so a failing run can be played again.
  app().random().seed(1);
  const tessaly::AutoplayResult result = tessaly::autoplay(100);
  ASSERT_FALSE(result.stuck) << tessaly::describe(result);
  EXPECT_EQ(result.passages, 100);
  EXPECT_EQ(tessaly::G.screensPlayed.number(), 100);

  const nlohmann::json progress = saved("progress.json");
  const nlohmann::json counters = saved("counters.json");
  ASSERT_TRUE(progress.is_array());
  ASSERT_TRUE(counters.is_array());
  ASSERT_EQ(counters.size(), 66u);
  EXPECT_EQ(progress.size(), result.versesRecorded);
  EXPECT_EQ(std::accumulate(counters.begin(), counters.end(), 0,
                            [](int sum, const auto& c) { return sum + c.template get<int>(); }),
            static_cast<int>(result.versesRecorded));
  // A set drops duplicates, so equal sizes mean that no entry was saved twice.
  EXPECT_EQ(std::set<std::string>(progress.begin(), progress.end()).size(), progress.size());
  EXPECT_GT(result.versesRecorded, 100u);
  // The record on disk says where the next passage starts.
  const nlohmann::json game = saved("game.json");
  EXPECT_EQ(game.value("verse", 0.0), result.position.verse);
}

}  // namespace
