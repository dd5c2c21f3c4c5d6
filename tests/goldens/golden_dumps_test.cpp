// The display tree of the main screens at two sizes, compared with the dumps in this folder.
// A layout change shows here as the lines that moved; scripts/update-goldens rewrites the
// dumps after an intended one. The screens and their set-up are flow/golden_screens.h's. The records are a new
// player's, so every setting of the player's (reading aloud, the calmer countdown, the learning aids, plain answers) is
// off and the keyboard has not been used: no ring, no key hints. The settings dump is of a build with its speech engine
// (scripts/deps installs it), which offers reading aloud.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>

#include "flow/golden_screens.h"
#include "support/game_fixture.h"
#include "support/golden.h"

namespace tessaly {
// Where gtest looks for it: beside the type.
void PrintTo(const GoldenScreen& screen, std::ostream* os);
void PrintTo(const GoldenScreen& screen, std::ostream* os) { *os << screen.name; }
}  // namespace tessaly

namespace tessaly::testing {
namespace {

struct Size {
  int width, height;
};

void PrintTo(const Size& size, std::ostream* os) { *os << size.width << "x" << size.height; }

class GoldenDump : public GameTest, public ::testing::WithParamInterface<std::tuple<GoldenScreen, Size>> {
 protected:
  GoldenDump() : GameTest(std::get<1>(GetParam()).width, std::get<1>(GetParam()).height) {}
};

std::string goldenName(const GoldenScreen& screen, const Size& size) {
  return std::string(screen.name) + "-" + std::to_string(size.width) + "x" + std::to_string(size.height);
}

TEST_P(GoldenDump, MatchesTheKeptDump) {
  const auto& [screen, size] = GetParam();
  screen.open();
  advance(kGoldenSettled);
  expectGolden(goldenName(screen, size) + ".json", driver().dumpText());
}

std::string testName(const ::testing::TestParamInfo<std::tuple<GoldenScreen, Size>>& param) {
  std::string name = goldenName(std::get<0>(param.param), std::get<1>(param.param));
  std::replace(name.begin(), name.end(), '-', '_');
  return name;
}

INSTANTIATE_TEST_SUITE_P(Screens, GoldenDump,
                         ::testing::Combine(::testing::ValuesIn(goldenScreens()),
                                            ::testing::Values(Size{540, 960}, Size{1080, 1920})),
                         testName);

}  // namespace
}  // namespace tessaly::testing
