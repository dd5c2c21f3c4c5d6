// Pictures larger than the screen take their own path through the software renderer (cut
// along screen cells, so its texture mapping cannot overflow); they must land exactly where
// their transform puts them, the right part of the picture at each point. The crash that
// path avoids is covered by the headless run of the turning background (tests/process).
#include "render_fixture.h"

namespace rt::test {

class PicturePlacement : public RenderFixture {
 protected:
  // Left half red, right half blue.
  void writeHalvesPng(const std::string& name) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 96, 96, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Rect left{0, 0, 48, 96}, right{48, 0, 48, 96};
    SDL_FillRect(s, &left, SDL_MapRGBA(s->format, 255, 0, 0, 255));
    SDL_FillRect(s, &right, SDL_MapRGBA(s->format, 0, 0, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (resources_ / name).c_str()), 0);
    SDL_FreeSurface(s);
  }
};

TEST_F(PicturePlacement, TurnedPictureLargerThanTheScreenLandsWhereItsTransformPutsIt) {
  writeWhitePng("images/dot.png");
  auto picture = display_->newImage(nullptr, "images/dot.png", 50, 10, 150, 10);
  picture->rotation = 90;  // turns about its top-left corner: now covers x 40..50, y 10..160
  render();
  EXPECT_EQ(at(45, 30).r, 255);
  EXPECT_EQ(at(55, 30).r, 0);
  EXPECT_EQ(at(70, 15).r, 0);
}

TEST_F(PicturePlacement, EachPartOfALargeTurnedPictureShowsItsOwnTexels) {
  writeHalvesPng("images/halves.png");
  auto picture = display_->newImage(nullptr, "images/halves.png", 50, 50, 300, 300);
  picture->anchorX = picture->anchorY = 0.5f;
  picture->rotation = 90;  // the picture's left half now lies above its centre
  render();
  for (auto [x, y] : {std::pair{50, 10}, std::pair{5, 40}, std::pair{95, 40}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(at(x, y).r, 255);
    EXPECT_EQ(at(x, y).b, 0);
  }
  for (auto [x, y] : {std::pair{50, 90}, std::pair{5, 60}, std::pair{95, 60}}) {
    SCOPED_TRACE(std::to_string(x) + "," + std::to_string(y));
    EXPECT_EQ(at(x, y).r, 0);
    EXPECT_EQ(at(x, y).b, 255);
  }
}

}  // namespace rt::test
