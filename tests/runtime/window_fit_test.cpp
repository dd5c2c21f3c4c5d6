/*
 * Checks the sizes worked out for a window: windowFor shrinks the wanted content to the usable
 * area but does not enlarge it, while fitInside scales either way until one side meets the
 * display.
 */
#include "runtime/platform/window_fit.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using rt::PixelSize;

TEST(WindowFit, TheWindowFitsTheUsableAreaInTheContentsShape) {
  struct Case {
    PixelSize content, area, window;
  };
  // In the third case the height limits: 1080 * 994 / 1920 = 559.1, cut to 559.
  const Case cases[] = {
      {{540, 960}, {1280, 1024}, {540, 960}},     // fits: as asked
      {{1080, 1920}, {1280, 1024}, {576, 1024}},  // too tall: scaled down, same shape
      {{1080, 1920}, {1280, 994}, {559, 994}},    // a panel takes 30 rows
      {{1920, 1080}, {1280, 1024}, {1280, 720}},  // too wide
      {{540, 960}, {0, 0}, {540, 960}},           // no display known: as asked
  };
  for (const auto& c : cases) {
    const PixelSize w = rt::windowFor(c.content, c.area);
    EXPECT_EQ(w, c.window) << c.content.w << "x" << c.content.h << " in " << c.area.w << "x" << c.area.h;
    // With an unknown area of 0 x 0 the content size is the bound, hence the larger of the two
    // widths.
    EXPECT_LE(w.w, std::max(c.area.w, c.content.w));
    if (c.area.h > 0) {
      EXPECT_LE(w.h, c.area.h);
    }
  }
}

TEST(WindowFit, ThePortraitShapeFillsTheDisplay) {
  // 540 x 960 grows here to the full height: 540 * 1024 / 960 = 576.
  EXPECT_EQ(rt::fitInside({540, 960}, {1280, 1024}), (PixelSize{576, 1024}));
  EXPECT_EQ(rt::fitInside({540, 960}, {3840, 2160}), (PixelSize{1215, 2160}));
  EXPECT_EQ(rt::fitInside({540, 960}, {800, 2000}), (PixelSize{800, 1422}));
}

}  // namespace
