// Every registered screen and every form of the message window, opened as the game opens them,
// at a phone's size and at twice that: what they show stays on the screen, nothing covers
// anything else, and every text fits.
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "base/layout_units.h"
#include "base/process_flags.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "flow/startup.h"
#include "runtime/services/store.h"
#include "screens/ad_screen.h"
#include "screens/screen_table.h"
#include "state/gamer_record.h"
#include "support/available_services.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"
#include "ui/ui_state.h"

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

class StartedGame : public GameTest {
 protected:
  using GameTest::GameTest;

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
  }

  void expectNoProblems(const rt::Group& group, const std::string& what) {
    const auto problems = layoutProblems(group, static_cast<float>(layoutUnits.W), static_cast<float>(layoutUnits.H));
    EXPECT_TRUE(problems.empty()) << what << " (" << group.name << "):\n  " << ::testing::PrintToString(problems);
  }
};

void PrintTo(const ScreenAtSize& screen, std::ostream* os) {
  *os << screen.name << " " << screen.width << "x" << screen.height;
}

class EveryScreen : public StartedGame, public ::testing::WithParamInterface<ScreenAtSize> {
 protected:
  EveryScreen() : StartedGame(GetParam().width, GetParam().height) {}
};

TEST_P(EveryScreen, StaysOnScreenWithNothingCoveredAndEveryTextInItsBox) {
  const ScreenEntry* entry = findScreen(GetParam().name);
  ASSERT_NE(entry, nullptr);
  startTheGame();
  // A device with the store and Facebook, so each screen shows everything it can offer.
  useSellingStore(app());
  useFacebook(app());
  openScreen(entry->name, ScreenArgs(entry->sampleArgs));
  advance(3000);  // every transition and fly-in has ended
  for (const GroupRef* field : entry->groups) {
    rt::Group* group = field->get();
    ASSERT_NE(group, nullptr) << entry->name << " does not show one of its groups";
    expectNoProblems(*group, entry->name);
  }
}

INSTANTIATE_TEST_SUITE_P(Registry, EveryScreen, ::testing::ValuesIn(everyScreenAtBothSizes()),
                         [](const ::testing::TestParamInfo<ScreenAtSize>& screen) {
                           return screen.param.name + "_" + std::to_string(screen.param.width) + "x" +
                                  std::to_string(screen.param.height);
                         });

// Every form of the message window (the offer of lives or gold, with and without the store),
// opened once before the progress screen has been shown in the run and once after it: each lays
// itself out from its own content.
struct MessageWindowAtSize {
  std::string name, item;
  bool support;
  int gold, lives, registered;
  bool store, afterProgress;
  int width, height;
};

std::string caseName(const MessageWindowAtSize& form) {
  return form.name + (form.afterProgress ? "_AfterProgress_" : "_") + std::to_string(form.width) + "x" +
         std::to_string(form.height);
}
void PrintTo(const MessageWindowAtSize& form, std::ostream* os) { *os << caseName(form); }

std::vector<MessageWindowAtSize> everyMessageWindow() {
  const MessageWindowAtSize forms[] = {
      {"LivesTradesAndConnect", "Lives", false, 120, 0, 0, false},
      {"LivesTradesRegistered", "Lives", false, 160, 0, 1, false},
      {"LivesWithTheStore", "Lives", false, 120, 0, 0, true},
      {"GoldAndConnect", "Gold", false, 3, 4, 0, false},
      {"GoldWithTheStore", "Gold", false, 3, 4, 1, true},
      {"Support", "Gold", true, 12, 4, 0, false},
      {"SupportWithTheStore", "Gold", true, 12, 4, 0, true},
      {"SupportWithoutGold", "Gold", true, 0, 4, 0, false},
  };
  std::vector<MessageWindowAtSize> cases;
  for (MessageWindowAtSize form : forms) {
    for (bool afterProgress : {false, true}) {
      for (auto [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
        form.afterProgress = afterProgress;
        form.width = width;
        form.height = height;
        cases.push_back(form);
      }
    }
  }
  return cases;
}

class EveryMessageWindow : public StartedGame, public ::testing::WithParamInterface<MessageWindowAtSize> {
 protected:
  EveryMessageWindow() : StartedGame(GetParam().width, GetParam().height) {}
};

TEST_P(EveryMessageWindow, LaysItselfOutFromItsOwnContent) {
  const MessageWindowAtSize& form = GetParam();
  if (form.store) {
    app().setStore(std::make_unique<rt::FakeStore>());
    processFlags.storeConnected = true;
  }
  startTheGame();
  if (form.afterProgress) {
    openScreen("progressAndRankingScreen");
    advance(3000);
    ASSERT_TRUE(uiState.yAfterShowingTotals.has_value());
  }
  G.goldCoins = form.gold;
  G.lives = form.lives;
  G.registration = form.registered;
  openScreen("getMoreLivesAndGold", {form.item, "test", form.support ? "1" : "0"});
  advance(3000);
  const rt::Group* window = screenGroups.G_message.get();
  ASSERT_NE(window, nullptr);
  expectNoProblems(*window, form.name);
}

INSTANTIATE_TEST_SUITE_P(Forms, EveryMessageWindow, ::testing::ValuesIn(everyMessageWindow()),
                         [](const ::testing::TestParamInfo<MessageWindowAtSize>& form) {
                           return caseName(form.param);
                         });

}  // namespace
}  // namespace tessaly::testing
