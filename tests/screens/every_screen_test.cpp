// Every registered screen, opened as the game opens it, at a phone's size and at twice that:
// what it shows stays on the screen, nothing covers anything else, and every text fits.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "base/screen_registry.h"
#include "flow/startup.h"
#include "screens/ad_screen.h"
#include "screens/screen_table.h"
#include "support/available_services.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"

namespace tessaly::testing {
namespace {

struct ScreenAtSize {
  std::string name;
  int width, height;
};

std::vector<ScreenAtSize> everyScreenAtBothSizes() {
  installScreenTable();
  std::vector<ScreenAtSize> cases;
  for (const ScreenEntry& entry : screenTable()) {
    cases.push_back({entry.name, 540, 960});
    cases.push_back({entry.name, 1080, 1920});
  }
  return cases;
}

class EveryScreen : public GameTest, public ::testing::WithParamInterface<ScreenAtSize> {
 protected:
  EveryScreen() : GameTest(GetParam().width, GetParam().height) {}

  // The start-up, up to the moment it hands over, with its welcome answered.
  void startTheGame() {
    entry();
    for (int step = 0; step < 100 && !processFlags.finallyFinishedInit; ++step) advance(10);
    while (app().native().alertShowing()) app().native().answerTopAlert(app().native().topAlertButtons().front());
    // The start-up's ad comes 2001 ms after the hand-over and takes the title screen down;
    // it is let come and taken away, so the screen under test is the only one opened.
    advance(2100);
    removeAd();
    advance(10);
    // A device with the store and Facebook, so each screen shows everything it can offer.
    useSellingStore(app());
    useFacebook(app());
  }
};

TEST_P(EveryScreen, StaysOnScreenWithNothingCoveredAndEveryTextInItsBox) {
  const ScreenEntry* entry = findScreen(GetParam().name);
  ASSERT_NE(entry, nullptr);
  startTheGame();
  openScreen(entry->name, ScreenArgs(entry->sampleArgs));
  advance(3000);  // every transition and fly-in has ended
  for (GroupRef Variables::*member : entry->groups) {
    rt::Group* group = (V.*member).get();
    ASSERT_NE(group, nullptr) << entry->name << " does not show one of its groups";
    const auto problems = layoutProblems(*group, static_cast<float>(V.W), static_cast<float>(V.H));
    EXPECT_TRUE(problems.empty()) << entry->name << " (" << group->name << "):\n  "
                                  << ::testing::PrintToString(problems);
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryScreen, ::testing::ValuesIn(everyScreenAtBothSizes()),
                         [](const ::testing::TestParamInfo<ScreenAtSize>& screen) {
                           return screen.param.name + "_" + std::to_string(screen.param.width) + "x" +
                                  std::to_string(screen.param.height);
                         });

}  // namespace
}  // namespace tessaly::testing
