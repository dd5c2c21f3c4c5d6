/*
 * These tests check the scene tree: who keeps objects alive, child order, moving between parents,
 * bounds under transforms, hit testing by shape and text measuring. The stage owns what is put on
 * it, while a Ref only watches an object and reports it absent once it is removed. Expected
 * positions follow from the anchor, which is the top-left corner unless changed.
 */
#include <gtest/gtest.h>

#include "support/headless.h"

namespace {

using tessaly::testing::HeadlessTest;

class SceneGraph : public HeadlessTest {};

TEST_F(SceneGraph, RemovedObjectIsAbsentForEveryHandle) {
  auto screen = display().newGroup();
  auto button = display().newRect(screen.get(), 0, 0, 10, 10);
  rt::Ref<rt::Group> screenRef = screen;
  rt::Ref<rt::Node> buttonRef = button;
  // With the local pointers gone, the tree alone keeps the objects, and the Refs must still find
  // them.
  screen.reset();
  button.reset();
  ASSERT_TRUE(screenRef.present());
  screenRef.get()->removeSelf();
  EXPECT_FALSE(screenRef.present());
  EXPECT_FALSE(buttonRef.present());  // removed with its parent
  EXPECT_EQ(display().stage().numChildren(), 0u);
}

TEST_F(SceneGraph, OrderAndReparenting) {
  auto a = display().newRect(nullptr, 0, 0, 1, 1);
  auto b = display().newRect(nullptr, 0, 0, 1, 1);
  auto c = display().newRect(nullptr, 0, 0, 1, 1);
  a->toFront();
  EXPECT_EQ(display().stage().children().back(), a);
  a->toBack();
  EXPECT_EQ(display().stage().children().front(), a);
  auto other = display().newGroup();
  // Inserting into another group takes the object out of its old parent, but it does not count as
  // removed.
  other->insert(b);
  EXPECT_EQ(b->parent(), other.get());
  EXPECT_FALSE(b->removed());
  EXPECT_EQ(display().stage().numChildren(), 3u);  // a, c, other
  other->insert(other);                            // a group never contains itself
  EXPECT_EQ(other->numChildren(), 1u);
}

TEST_F(SceneGraph, BoundsFollowAnchorScaleRotationAndParents) {
  auto group = display().newGroup();
  group->x = 100;
  group->y = 50;
  auto rect = display().newRect(group.get(), 10, 10, 40, 20);
  rect->anchorX = 0.5f;
  rect->anchorY = 0.5f;
  rect->xScale = 2;
  // The centre lies at 100 + 10 = 110 and 50 + 10 = 60. The doubled width of 80 reaches from 70 to
  // 150, and the height of 20 from 50 to 70.
  rt::Bounds b = rect->contentBounds();
  EXPECT_FLOAT_EQ(b.xMin, 70);
  EXPECT_FLOAT_EQ(b.yMin, 50);
  EXPECT_FLOAT_EQ(b.width(), 80);
  rect->xScale = 1;
  // A quarter turn about the centre swaps the sides: 20 wide from 100 to 120 and 40 high from 40
  // to 80. The group's bounds enclose the turned child, so they start at 40 too.
  rect->rotation = 90;
  b = rect->contentBounds();
  EXPECT_NEAR(b.width(), 20, 1e-3);
  EXPECT_NEAR(b.height(), 40, 1e-3);
  EXPECT_NEAR(b.xMin, 100, 1e-3);
  b = group->contentBounds();
  EXPECT_NEAR(b.yMin, 40, 1e-3);
}

TEST_F(SceneGraph, HitTestingFollowsTheShape) {
  auto circle = display().newCircle(nullptr, 0, 0, 10);  // top-left anchor: centre at 10,10
  EXPECT_TRUE(circle->hits({10, 10}));
  EXPECT_FALSE(circle->hits({1, 1}));  // inside the box, outside the disc
  auto rounded = display().newRoundedRect(nullptr, 100, 0, 40, 40, 10);
  // The corner's arc is centred at 110,10 with radius 10. This point is about 12.7 away, so it is
  // cut off, while 120,1 lies below the straight part of the edge.
  EXPECT_FALSE(rounded->hits({101, 1}));
  EXPECT_TRUE(rounded->hits({120, 1}));
  auto rotated = display().newRect(nullptr, 200, 200, 100, 10);
  // Turning about the top-left corner moves the box to 190..200 across and 200..300 down. The
  // second point below would hit only if the rotation were ignored.
  rotated->rotation = 90;  // now points down from 200,200
  EXPECT_TRUE(rotated->hits({195, 250}));
  EXPECT_FALSE(rotated->hits({250, 205}));
  // The left side is notched in as far as x = 305 at mid-height, so 302,10 is inside the bounding
  // box but outside the shape.
  auto arrow = display().newPolygon(nullptr, 300, 0, {{0, 0}, {20, 10}, {0, 20}, {5, 10}});
  EXPECT_TRUE(arrow->hits({312, 10}));
  EXPECT_FALSE(arrow->hits({302, 10}));  // in the notch of the concave shape
}

TEST_F(SceneGraph, TextIsMeasuredAndWraps) {
  auto line = display().newText(nullptr, "In the beginning", 0, 0, {"", 20, 0, rt::TextAlign::Left});
  // The 60 is the width to wrap at, where 0 means a single line. A wrapped text's box is exactly
  // that wide, however short its lines are.
  auto wrapped = display().newText(nullptr, "In the beginning", 0, 0, {"", 20, 60, rt::TextAlign::Center});
  EXPECT_GT(line->boxSize().x, 60);
  EXPECT_FLOAT_EQ(wrapped->boxSize().x, 60);
  EXPECT_GT(wrapped->boxSize().y, line->boxSize().y * 1.5f);
}

TEST_F(SceneGraph, AHandleOfAnotherKindIsAbsentUnlessTheObjectIsOfThatKind) {
  // Held as plain nodes, so the kind has to be checked on the object itself when a typed Ref is
  // made. A mismatch gives an absent handle, not an error.
  std::shared_ptr<rt::Node> circle = display().newCircle(nullptr, 0, 0, 10);
  std::shared_ptr<rt::Node> rect = display().newRect(nullptr, 0, 0, 10, 10);
  std::shared_ptr<rt::Node> rounded = display().newRoundedRect(nullptr, 0, 0, 10, 10, 2);
  std::shared_ptr<rt::Node> group = display().newGroup();
  EXPECT_FALSE(rt::Ref<rt::Rect>(circle).present());
  EXPECT_FALSE(rt::Ref<rt::Image>(rect).present());
  EXPECT_FALSE(rt::Ref<rt::Text>(group).present());
  EXPECT_EQ(rt::Ref<rt::Rect>(rect).get(), rect.get());
  EXPECT_EQ(rt::Ref<rt::Rect>(rounded).get(), rounded.get()) << "a rounded rectangle is a rectangle";
  EXPECT_EQ(rt::Ref<rt::Group>(group).get(), group.get());
}

}  // namespace
