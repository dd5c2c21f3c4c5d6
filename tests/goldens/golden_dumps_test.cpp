// The display tree of the main screens at two sizes, compared with the dumps in this folder.
// A layout change shows here as the lines that moved; scripts/update-goldens rewrites the
// dumps after an intended one. The records are a new player's, so every setting of the player's
// (reading aloud, the calmer countdown, the learning aids, plain answers) is off and the
// keyboard has not been used: no ring, no key hints. The settings dump is of a build with its
// speech engine (scripts/deps installs it), which offers reading aloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <string>

#include "base/screen_registry.h"
#include "base/variables.h"
#include "effects/fireworks.h"
#include "flow/startup.h"
#include "screens/match_screen.h"
#include "state/gamer_fields.h"
#include "support/game_fixture.h"
#include "support/golden.h"
#include "ui/message_window.h"

namespace tessaly::testing {
namespace {

struct Size {
  int width, height;
};

struct Screen {
  const char* name;
  std::function<void(rt::Runtime&)> open;
};

const Screen kScreens[] = {
    {"splash",
     [](rt::Runtime&) {
       V = Variables{};  // the start runs before any V exists
       entry();
     }},
    {"match",
     [](rt::Runtime& app) {
       setUnsetGamerVariables();
       app.random().seed(7);
       prepareFireworks();
       matchScreen();
     }},
    {"title",
     [](rt::Runtime& app) {
       setUnsetGamerVariables();
       app.random().seed(7);
       openScreen("titleScreen");
     }},
    {"progress",
     [](rt::Runtime& app) {
       setUnsetGamerVariables();
       app.random().seed(7);
       openScreen("progressAndRankingScreen");
     }},
    {"review",
     [](rt::Runtime& app) {
       setUnsetGamerVariables();
       app.random().seed(7);
       prepareFireworks();
       openScreen("reviewRound", {"43:3:16"});
     }},
    {"settings",
     [](rt::Runtime&) {
       setUnsetGamerVariables();
       openScreen("settingsScreen");
     }},
    {"message",
     [](rt::Runtime&) {
       setUnsetGamerVariables();
       displayMessage({.text = "Get more lives", .fullScreen = true, .choices = {{"Trade gold", {}}, {"Not now", {}}}});
     }},
};

void PrintTo(const Screen& screen, std::ostream* os) { *os << screen.name; }
void PrintTo(const Size& size, std::ostream* os) { *os << size.width << "x" << size.height; }

// Long enough for everything to have flown in and, on the splash, for the start to be
// waiting on nothing but the hand-over.
constexpr rt::Millis kSettled = 1500;

class GoldenDump : public GameTest, public ::testing::WithParamInterface<std::tuple<Screen, Size>> {
 protected:
  GoldenDump() : GameTest(std::get<1>(GetParam()).width, std::get<1>(GetParam()).height) {}
};

std::string goldenName(const Screen& screen, const Size& size) {
  return std::string(screen.name) + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

TEST_P(GoldenDump, MatchesTheKeptDump) {
  const auto& [screen, size] = GetParam();
  screen.open(app());
  advance(kSettled);
  expectGolden(goldenName(screen, size) + ".json", driver().dumpText());
}

std::string testName(const ::testing::TestParamInfo<std::tuple<Screen, Size>>& param) {
  std::string name = goldenName(std::get<0>(param.param), std::get<1>(param.param));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenDump,
                         ::testing::Combine(::testing::ValuesIn(kScreens),
                                            ::testing::Values(Size{540, 960}, Size{1080, 1920})),
                         testName);

}  // namespace
}  // namespace tessaly::testing
