// The book-by-book progress view: its 33 rows of book bars fill the room under the title and
// end above the turning rings of the round buttons, at every shape of screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

#include "base/layout_units.h"
#include "base/screen_groups.h"
#include "base/screen_registry.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "support/game_fixture.h"
#include "support/layout_check.h"

namespace tessaly::testing {
namespace {

struct Size {
  int width, height;
};

void PrintTo(const Size& size, std::ostream* os) { *os << size.width << "x" << size.height; }

void collectNamed(const rt::Group& group, const std::string& name, std::vector<const rt::Node*>& out) {
  for (const auto& child : group.children()) {
    if (child->name == name) out.push_back(child.get());
    if (child->kind() == rt::NodeKind::Group) collectNamed(static_cast<const rt::Group&>(*child), name, out);
  }
}

// A ring turns about its centre: its top is half its own height above that, whatever the angle.
float untiltedTop(const rt::Node& ring) {
  const auto& image = static_cast<const rt::Image&>(ring);
  const rt::Bounds b = ring.contentBounds();
  const float scale = std::hypot(ring.screenTransform().a, ring.screenTransform().b);
  return (b.yMin + b.yMax) / 2 - image.height * scale / 2;
}

class FullProgress : public GameTest, public ::testing::WithParamInterface<Size> {
 protected:
  FullProgress() : GameTest(GetParam().width, GetParam().height) {}
};

TEST_P(FullProgress, TheRowsEndAboveTheRingsOfTheRoundButtons) {
  setUnsetGamerVariables();
  G.bibleNavigationUnlocked = 2;  // the Bible button stands beside continue, with its own ring
  openScreen("fullProgressScreen");
  advance(3000);
  const rt::Group* view = screenGroups.G_fullProgress.get();
  ASSERT_NE(view, nullptr);

  std::vector<const rt::Node*> rings, rows;
  collectNamed(*view, "rotating circles", rings);
  collectNamed(*view, "bookBackground", rows);
  ASSERT_EQ(rings.size(), 2u);
  ASSERT_EQ(rows.size(), 66u);
  float ringsTop = std::numeric_limits<float>::max();
  for (const rt::Node* ring : rings) ringsTop = std::min(ringsTop, untiltedTop(*ring));
  for (const rt::Node* row : rows) {
    const float outline = static_cast<const rt::Rect&>(*row).strokeWidth / 2;
    EXPECT_LE(row->contentBounds().yMax + outline, ringsTop);
  }

  const auto problems = layoutProblems(*view, static_cast<float>(layoutUnits.W), static_cast<float>(layoutUnits.H));
  EXPECT_TRUE(problems.empty()) << ::testing::PrintToString(problems);
}

INSTANTIATE_TEST_SUITE_P(Sizes, FullProgress,
                         ::testing::Values(Size{540, 960}, Size{768, 1024}, Size{1080, 1920}, Size{1024, 768},
                                           Size{480, 640}, Size{720, 1600}, Size{1080, 2400}),
                         [](const ::testing::TestParamInfo<Size>& size) {
                           return std::to_string(size.param.width) + "x" + std::to_string(size.param.height);
                         });

}  // namespace
}  // namespace tessaly::testing
