// The layout check's rule for buttons: the ring turning around a button is part of it, so a text
// reaching under the ring is caught, a label on the button is not, and two rings may brush.
#include "support/layout_check.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "support/headless.h"

namespace tessaly::testing {
namespace {

constexpr const char* kFont = "fonts/KottaOne-Regular.ttf";

class LayoutCheck : public HeadlessTest {
 protected:
  // A round button of `size` at (x, y), by its top-left corner, with a ring 1.15 times as large
  // about its centre, turned as the game's rings are.
  void button(float x, float y, float size) {
    auto picture = display().newImage(&root(), "images/continue.png", x, y, size, size);
    picture->onTouch = [](const rt::TouchEvent&) { return true; };
    const float ringSize = 1.15f * size;
    auto ring = display().newImage(&root(), "images/whitecircles.png", x + size / 2, y + size / 2, ringSize, ringSize);
    ring->anchorX = ring->anchorY = 0.5f;
    ring->rotation = 108;
  }
  void text(const std::string& shown, float x, float y) { display().newText(&root(), shown, x, y, {kFont, 20}); }
  std::vector<std::string> problems() { return layoutProblems(root(), 540, 960); }
  rt::Group& root() {
    if (!root_) root_ = display().newGroup();
    return *root_;
  }

 private:
  std::shared_ptr<rt::Group> root_;
};

TEST_F(LayoutCheck, ATextUnderAButtonsRingLiesOnTheButton) {
  button(200, 800, 100);  // the ring reaches 7.5 px above the picture, to y = 792.5
  text("Micah", 180, 774);
  ASSERT_GT(root().children().back()->contentBounds().yMax, 797.0f);
  ASSERT_LT(root().children().back()->contentBounds().yMax, 800.0f);  // clear of the picture itself
  const auto found = problems();
  ASSERT_EQ(found.size(), 1u) << ::testing::PrintToString(found);
  EXPECT_NE(found.front().find("\"Micah\""), std::string::npos);
  EXPECT_NE(found.front().find("lies on the button"), std::string::npos);
}

TEST_F(LayoutCheck, ALabelOnTheButtonAndRingsThatBrushAreNoFault) {
  button(100, 800, 100);
  button(210, 800, 100);  // the rings overlap by 5 px, each clear of the other picture
  text("Go", 130, 835);
  const auto found = problems();
  EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

TEST_F(LayoutCheck, AButtonUnderAnothersRingIsAFault) {
  button(100, 800, 100);
  button(205, 800, 100);  // apart from the first picture, but under its ring
  const auto found = problems();
  ASSERT_FALSE(found.empty());
  EXPECT_NE(found.front().find("touch targets"), std::string::npos);
}

}  // namespace
}  // namespace tessaly::testing
