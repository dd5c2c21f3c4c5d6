// Pictures larger than the screen take their own path through the software renderer (its
// rotated copy); they must land exactly where their transform puts them. The crash that path avoids is covered by the
// headless run of the turning background (tests/process).
#include "render_fixture.h"

namespace rt::test {

class PicturePlacement : public RenderFixture {};

TEST_F(PicturePlacement, TurnedPictureLargerThanTheScreenLandsWhereItsTransformPutsIt) {
  writeWhitePng("images/dot.png");
  auto picture = display_->newImage(nullptr, "images/dot.png", 50, 10, 150, 10);
  picture->rotation = 90;  // turns about its top-left corner: now covers x 40..50, y 10..160
  render();
  EXPECT_EQ(at(45, 30).r, 255);
  EXPECT_EQ(at(55, 30).r, 0);
  EXPECT_EQ(at(70, 15).r, 0);
}

}  // namespace rt::test
