/*
 * Builds small scenes on the fixture's display, draws them through the renderer and reads back the
 * pixels, the number of draw calls and the bytes held by textures and batches. A table of scenes
 * goes through one parameterised test: each case builds its objects, the scene is rendered once
 * and colours are compared at chosen points. The other tests keep one renderer over several
 * renders, hiding and showing objects to see what it batches, skips, keeps or releases. Those
 * about memory call endFrame() after the frames they count, and those about draw calls reset the
 * statistics when an earlier render would otherwise be counted too.
 */
#include <cctype>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "runtime/display/render_fixture.h"

namespace rt::test {
namespace {

// One pixel and the colour expected there. The tolerance holds for each channel by itself;
// gradient cases give a sixth value, 8, because a pixel near the edge is already a few steps away
// from the end colour.
struct Probe {
  int x, y;
  int r, g, b;
  int tolerance = 3;
};

struct SceneCase {
  const char* name;
  std::function<void(Display&)> build;
  std::vector<Probe> probes;
};

const Color kRed{1, 0, 0, 1};

std::vector<SceneCase> sceneCases() {
  return {
      {"rect",
       [](Display& d) { d.newRect(nullptr, 10, 10, 30, 20)->fill = Paint::solid(kRed); },
       {{20, 20, 255, 0, 0}, {11, 11, 255, 0, 0}, {45, 20, 0, 0, 0}, {20, 32, 0, 0, 0}}},
      {"rect rotated and scaled by its group around the anchor",
       [](Display& d) {
         auto g = d.newGroup();
         g->x = 50, g->y = 50, g->rotation = 90, g->xScale = 2, g->yScale = 2;
         // Turned and doubled it covers x 45..55 and y 30..70. Without the rotation it would cover
         // x 30..70 and y 45..55, so the empty point (33, 50) tells the two apart.
         auto r = d.newRect(g.get(), 0, 0, 20, 5);  // becomes 10 wide, 40 tall, centred at (50, 50)
         r->anchorX = r->anchorY = 0.5f;
         r->fill = Paint::solid(kRed);
       },
       {{50, 33, 255, 0, 0},
        {50, 67, 255, 0, 0},
        {53, 50, 255, 0, 0},
        {50, 27, 0, 0, 0},
        {33, 50, 0, 0, 0},
        {57, 50, 0, 0, 0}}},
      {"rounded rect cuts its corners",
       [](Display& d) { d.newRoundedRect(nullptr, 10, 10, 40, 40, 15)->fill = Paint::solid(kRed); },
       {{12, 12, 0, 0, 0},
        {48, 48, 0, 0, 0},
        {30, 30, 255, 0, 0},
        {11, 30, 255, 0, 0},
        {30, 11, 255, 0, 0},
        {15, 15, 255, 0, 0}}},
      {"circle",
       [](Display& d) { d.newCircle(nullptr, 30, 30, 20)->fill = Paint::solid(kRed); },
       {{50, 50, 255, 0, 0}, {50, 31, 255, 0, 0}, {69, 50, 255, 0, 0}, {33, 33, 0, 0, 0}, {50, 28, 0, 0, 0}}},
      {"concave polygon leaves its notch empty",
       [](Display& d) {
         // An L upside down: a bar over x 10..70, y 10..30 and a leg over x 50..70 down to y 70.
         // The point (40, 50) is inside the bounding box but in the notch; a plain triangle fan
         // from the first corner would paint it, through the triangle (0, 0), (60, 60), (40, 60).
         d.newPolygon(nullptr, 10, 10, {{0, 0}, {60, 0}, {60, 60}, {40, 60}, {40, 20}, {0, 20}})->fill =
             Paint::solid(kRed);
       },
       {{20, 20, 255, 0, 0}, {60, 60, 255, 0, 0}, {40, 50, 0, 0, 0}, {30, 40, 0, 0, 0}, {20, 60, 0, 0, 0}}},
      {"gradient runs from its first colour at the top to the second at the bottom",
       [](Display& d) {
         // The gradient spans the rect's own height, y 10..90, not the screen's. At pixel 11 the
         // centre is 1.5 / 80 of the way down, so red is about 250, within the tolerance of 8; at
         // 50 both colours are at half.
         d.newRect(nullptr, 0, 10, 100, 80)->fill = Paint::linear(kRed, Color{0, 0, 1, 1});
       },
       {{50, 11, 255, 0, 0, 8}, {50, 88, 0, 0, 255, 8}, {50, 50, 128, 0, 128, 8}}},
      {"gradient to the left",
       [](Display& d) {
         // The direction names the side the gradient runs towards, so the first colour is at the
         // right edge and the second at the left.
         d.newRect(nullptr, 0, 0, 100, 100)->fill = Paint::linear(kRed, Color{0, 1, 0, 1}, Paint::Direction::Left);
       },
       {{98, 50, 255, 0, 0, 8}, {1, 50, 0, 255, 0, 8}}},
      {"opacity multiplies through groups",
       [](Display& d) {
         // The two halves multiply to 0.25, and 255 × 0.25 gives 64 over the black background. No
         // fill is set: equal channels also show that a new rect is white.
         auto outer = d.newGroup();
         outer->alpha = 0.5f;
         auto inner = d.newGroup(outer.get());
         auto r = d.newRect(inner.get(), 0, 0, 50, 50);
         r->alpha = 0.5f;
       },
       {{25, 25, 64, 64, 64}}},
      {"hidden group and hidden node draw nothing",
       [](Display& d) {
         // Three separate ways to disappear: through a hidden parent, by the node's own flag, and
         // by an opacity of 0. The rects keep their white fill, so a failure would show at the
         // probes.
         auto g = d.newGroup();
         g->visible = false;
         d.newRect(g.get(), 0, 0, 50, 50);
         d.newRect(nullptr, 50, 50, 50, 50)->visible = false;
         d.newRect(nullptr, 60, 0, 10, 10)->alpha = 0;
       },
       {{25, 25, 0, 0, 0}, {75, 75, 0, 0, 0}, {65, 5, 0, 0, 0}}},
      {"stroke is centred on the outline",
       [](Display& d) {
         // The outline at x = 30 carries 3 units on each side, a band over 27..33: 28 and 31 are
         // green, 25 and 35 stay black. The bottom edge at y = 70 does the same for the point at
         // 69.
         auto r = d.newRect(nullptr, 30, 30, 40, 40);
         r->fill = Paint::none();
         r->strokeWidth = 6;
         r->strokeColor = {0, 1, 0, 1};
       },
       {{28, 50, 0, 255, 0},
        {31, 50, 0, 255, 0},
        {50, 69, 0, 255, 0},
        {25, 50, 0, 0, 0},
        {35, 50, 0, 0, 0},
        {50, 50, 0, 0, 0}}},
      {"image tinted by its fill, missing image as placeholder",
       [](Display& d) {
         // White texels multiplied by the fill give the fill itself. The second picture has no
         // file, and magenta is expected in its place.
         d.newImage(nullptr, "images/white.png", 0, 0, 40, 40)->fill = Paint::solid(0, 0, 1);
         d.newImage(nullptr, "images/absent.png", 50, 50, 40, 40);
       },
       {{20, 20, 0, 0, 255}, {45, 20, 0, 0, 0}, {70, 70, 255, 0, 255}}},
  };
}

// GoogleTest finds this by argument-dependent lookup and prints the case's name when a test fails,
// instead of the raw bytes of the struct.
void PrintTo(const SceneCase& c, std::ostream* os) { *os << c.name; }

// GoogleTest accepts only letters, digits and underscores in a test's name, and each name must be
// unique in the suite. Two cases whose names differ only in punctuation would therefore clash.
std::string testName(const ::testing::TestParamInfo<SceneCase>& param) {
  std::string name = param.param.name;
  for (char& ch : name) {
    if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
  }
  return name;
}

// WithParamInterface rather than TestWithParam, because RenderFixture already brings in the
// GoogleTest base class.
class SceneTest : public RenderFixture, public ::testing::WithParamInterface<SceneCase> {};

TEST_P(SceneTest, ColoursAtPoints) {
  writeWhitePng("images/white.png");
  GetParam().build(*display_);
  render();
  for (const Probe& p : GetParam().probes) {
    const SDL_Color c = at(p.x, p.y);
    EXPECT_NEAR(c.r, p.r, p.tolerance) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(c.g, p.g, p.tolerance) << "at " << p.x << "," << p.y;
    EXPECT_NEAR(c.b, p.b, p.tolerance) << "at " << p.x << "," << p.y;
  }
}

INSTANTIATE_TEST_SUITE_P(Shapes, SceneTest, ::testing::ValuesIn(sceneCases()), testName);

using RendererTest = RenderFixture;

// At an output scale of 2 (a high-density window) the lines are rendered at twice the size
// and must still land inside the text's box.
TEST_F(RendererTest, TextDrawsInItsFillColourInsideItsBounds) {
  TextStyle style{"fonts/Missing.ttf", 12, 0, TextAlign::Left};
  auto t = display_->newText(nullptr, "Hé “æ” —", 3, 15, style);
  t->fill = Paint::solid(0, 1, 0);
  for (float scale : {1.0f, 2.0f}) {
    SDL_RenderSetScale(sdl_, scale, scale);
    render();
    const Bounds b = t->contentBounds();
    int inside = 0, outside = 0;
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const SDL_Color c = at(x, y);
        if (c.r + c.g + c.b == 0) continue;
        EXPECT_EQ(c.r, 0);
        EXPECT_EQ(c.b, 0);
        // The bounds are in unscaled units, so the pixel's centre is divided by the scale before
        // the comparison: at scale 2 pixel 31 becomes 31.5 / 2 = 15.75.
        const Vec2 content{(static_cast<float>(x) + 0.5f) / scale, (static_cast<float>(y) + 0.5f) / scale};
        if (b.contains(content)) {
          // Only nearly full green counts as text inside, while a pixel outside counts however
          // faint it is.
          inside += c.g > 200;
        } else {
          ++outside;
        }
      }
    }
    // The same text covers four times the pixels at scale 2, so the minimum goes from 10 to 40.
    EXPECT_GT(inside, 10 * scale * scale) << "scale " << scale;
    EXPECT_EQ(outside, 0) << "scale " << scale;
  }
}

TEST_F(RendererTest, ConsecutiveShapesShareOneCallAndTexturesSplitThem) {
  writeWhitePng("images/white.png");
  for (int i = 0; i < 10; ++i) display_->newCircle(nullptr, static_cast<float>(i), 0, 5);
  display_->newImage(nullptr, "images/white.png", 0, 0, 10, 10);
  display_->newRect(nullptr, 0, 0, 10, 10);
  render();
  // The ten circles, the picture, then the rect. The rect cannot join the circles' call, as it
  // must be painted after the picture.
  EXPECT_EQ(renderer_->stats().drawCalls, 3u);
}

TEST_F(RendererTest, DrawsASubtreeWhereItIsOnScreen) {
  auto g = display_->newGroup();
  g->x = 50;
  g->alpha = 0.5f;
  auto r = display_->newRect(g.get(), 0, 0, 10, 10);
  SDL_SetRenderDrawColor(sdl_, 0, 0, 0, 255);
  SDL_RenderClear(sdl_);
  // Drawing starts at the rect, yet its position and opacity must still take in the group above
  // it: x 50..60 and half of white, 128.
  renderer_->draw(*r);
  // SDL may queue drawing commands; the flush carries them out before the pixels are read.
  SDL_RenderFlush(sdl_);
  EXPECT_NEAR(at(55, 5).r, 128, 3);
  EXPECT_EQ(at(5, 5).r, 0);
}

TEST_F(RendererTest, PicturesNoLongerShownGiveUpTheirTexturesBeyondTheBudget) {
  // Four pictures of 1200 × 1200 (5.5 MB each as textures): more than the cache keeps.
  std::vector<std::shared_ptr<Image>> pictures;
  for (int i = 0; i < 4; ++i) {
    const std::string name = "images/big" + std::to_string(i) + ".png";
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1200, 1200, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 255, 255, 255));
    ASSERT_EQ(IMG_SavePNG(s, (resources_ / name).c_str()), 0);
    SDL_FreeSurface(s);
    pictures.push_back(display_->newImage(nullptr, name, 0, 0, 10, 10));
  }
  // Four bytes a pixel at the picture's own size; being drawn at 10 × 10 does not make the texture
  // smaller.
  constexpr double kPicture = 4.0 * 1200 * 1200;
  render();
  renderer_->endFrame();
  EXPECT_EQ(renderer_->textureBytes(), 4 * kPicture) << "all four were drawn in that frame";

  for (int i = 0; i < 3; ++i) pictures[static_cast<std::size_t>(i)]->visible = false;
  render();
  renderer_->endFrame();
  EXPECT_EQ(renderer_->textureBytes(), 2 * kPicture) << "the two drawn longest ago went, the one shown stayed";

  pictures[3]->visible = false;
  pictures[0]->visible = true;  // shown again: loaded again
  render();
  // White and magenta are both full in red and blue, so green alone tells them apart.
  EXPECT_EQ(at(5, 5).g, 255) << "white, not the missing picture's magenta";
}

TEST_F(RendererTest, LinesNotDrawnForHalfASecondGiveUpTheirTexturesBeyondTheBudget) {
  // Four lines of about 0.4 MB each as textures: more than the idle budget of 1 MB.
  TextStyle style{"fonts/Missing.ttf", 100, 0, TextAlign::Left};
  std::vector<std::shared_ptr<Text>> lines;
  for (const char* words : {"In the beginning", "was the Word, and", "the Word was with", "God, and the Word"}) {
    lines.push_back(display_->newText(nullptr, words, 0, 0, style));
  }
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      render();
      renderer_->endFrame();
    }
  };
  frames(1);
  const double all = renderer_->textureBytes();
  // Without more than the budget in textures, the checks below would prove nothing.
  ASSERT_GT(all, 1.2 * (1 << 20));

  for (std::size_t i = 1; i < lines.size(); ++i) lines[i]->visible = false;
  // The age is counted in frames, not in time: after 29 hidden frames everything is kept, and the
  // 30th lets the idle lines go.
  frames(29);
  EXPECT_EQ(renderer_->textureBytes(), all) << "hidden for less than half a second: all kept";
  frames(1);
  const double kept = renderer_->textureBytes();
  EXPECT_LT(kept, all);
  EXPECT_LE(kept, 1.0 * (1 << 20)) << "the idle lines go down to the budget";
  EXPECT_GT(kept, all / 4) << "an idle line that fits the budget stays";

  lines[0]->visible = false;
  lines[1]->visible = true;  // gone, and drawn again: rendered again
  renderer_->resetStats();
  render();
  EXPECT_EQ(renderer_->stats().drawCalls, 1u);
  // Read before endFrame(), so nothing has been released since: the growth shows that this line's
  // texture really had gone.
  EXPECT_GT(renderer_->textureBytes(), kept);
}

TEST_F(RendererTest, TheBatchesOfAScreenOfManyShapesGiveTheirMemoryBackOnceItHasGone) {
  writeWhitePng("images/dot.png");
  auto crowd = display_->newGroup(nullptr);
  // Shapes and pictures in turns: a batch each, thousands of vertices in all.
  for (int i = 0; i < 400; ++i) {
    display_->newCircle(crowd.get(), 50, 50, 40)->fill = Paint::solid(0, 0, 1);
    display_->newImage(crowd.get(), "images/dot.png", 0, 0, 4, 4);
  }
  auto frames = [&](int count) {
    for (int i = 0; i < count; ++i) {
      render();
      renderer_->endFrame();
    }
  };
  frames(2);
  const std::size_t crowded = renderer_->batchBytes();
  ASSERT_GT(crowded, std::size_t{100} << 10);

  crowd->visible = false;
  display_->newRect(nullptr, 10, 10, 20, 20)->fill = Paint::solid(1, 0, 0);
  // The test pins down only a range: still held after 300 frames, released by 1300.
  frames(300);
  EXPECT_EQ(renderer_->batchBytes(), crowded) << "kept a while: the screen may come back";
  frames(1000);
  EXPECT_LT(renderer_->batchBytes(), crowded / 20) << "what the one rectangle needs";
  EXPECT_EQ(at(20, 20).r, 255) << "and it is still drawn";

  crowd->visible = true;  // back: the batches grow again
  frames(1);
  EXPECT_GT(renderer_->batchBytes(), crowded / 2);
}

TEST_F(RendererTest, AnOpaquePictureIsCopiedAndWhatItHidesOfTheScreenIsNotSentNoPixelChanging) {
  // A JPEG has no alpha: turned at any angle, large enough to cover the screen, over a red
  // square that it hides completely.
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 24, SDL_PIXELFORMAT_RGB24);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Rows are stepped by the pitch, as SDL may pad them. The colour changes with each column
      // and row, so a picture shifted by a texel would differ.
      auto* p = static_cast<Uint8*>(s->pixels) + y * s->pitch + 3 * x;
      p[0] = static_cast<Uint8>(4 * x), p[1] = static_cast<Uint8>(4 * y), p[2] = 90;
    }
  }
  ASSERT_EQ(IMG_SaveJPG(s, (resources_ / "images/photo.jpg").c_str(), 90), 0);
  SDL_FreeSurface(s);
  auto under = display_->newRect(nullptr, -50, -50, 200, 200);
  under->fill = Paint::solid(1, 0, 0);
  // Each point within 150 of (50, 50) is covered at any angle; the corner (0, 0) is only about 71
  // away.
  auto photo = display_->newImage(nullptr, "images/photo.jpg", 50, 50, 300, 300);
  photo->anchorX = photo->anchorY = 0.5f;
  photo->fill = Paint::none();

  auto pixels = [&] {
    render();
    const auto* first = static_cast<const Uint8*>(surface_->pixels);
    return std::vector<Uint8>(first, first + surface_->pitch * surface_->h);
  };
  for (float turn : {0.0f, 17.5f, 45.0f, 133.0f, -71.25f}) {
    photo->rotation = turn;
    under->visible = true;
    renderer_->resetStats();
    const std::vector<Uint8> covered = pixels();
    EXPECT_EQ(renderer_->stats().drawCalls, 1u) << "the square is not sent, turned " << turn;
    under->visible = false;
    EXPECT_EQ(pixels(), covered) << "turned " << turn;
  }

  // Opaque pictures are copied rather than blended: the same pixels as blending them at an
  // opacity just short of 1 (which still rounds to 255).
  under->visible = false;
  for (float turn : {0.0f, 33.0f}) {
    photo->rotation = turn;
    photo->alpha = 1;
    const std::vector<Uint8> copied = pixels();
    // As a float this is about 0.99999988, so it does not compare equal to 1.
    photo->alpha = 0.9999999f;
    EXPECT_EQ(pixels(), copied) << "turned " << turn;
  }
  photo->alpha = 1;

  // Not covering (the middle of the screen only), or see-through: the square is drawn.
  photo->rotation = 0;
  under->visible = true;
  // Now it covers only 20..80 each way.
  photo->width = photo->height = 60;
  renderer_->resetStats();
  render();
  EXPECT_EQ(renderer_->stats().drawCalls, 2u);
  EXPECT_EQ(at(5, 95).r, 255) << "the square shows where the picture is not";
  photo->width = photo->height = 300;
  photo->alpha = 0.99f;
  renderer_->resetStats();
  render();
  EXPECT_EQ(renderer_->stats().drawCalls, 2u);
  photo->alpha = 1;
  photo->xScale = 0;  // flattened: shows nothing, so hides nothing
  render();
  EXPECT_EQ(at(50, 50).r, 255);
}

}  // namespace
}  // namespace rt::test
