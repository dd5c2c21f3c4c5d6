/*
 * Draws a scene, saves it with saveScreenshot and loads the file again, so the size and colours
 * checked are those on disk; a failed save shows in the return value.
 */
#include "runtime/display/screenshot.h"

#include "runtime/display/render_fixture.h"

namespace rt::test {
namespace {

using ScreenshotTest = RenderFixture;

TEST_F(ScreenshotTest, SavesWhatWasDrawnAsPng) {
  display_->newRect(nullptr, 0, 0, 50, 100)->fill = Paint::solid(1, 0, 0);
  render();
  const auto png = resources_ / "shot.png";
  ASSERT_TRUE(saveScreenshot(sdl_, png));

  SDL_Surface* loaded = IMG_Load(png.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  // The loader picks a pixel format to suit the file; converting to 32 bits lets pixel() read
  // whole Uint32 values.
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  ASSERT_NE(rgba, nullptr);
  EXPECT_EQ(rgba->w, kSize);
  EXPECT_EQ(rgba->h, kSize);
  auto pixel = [&](int x, int y) {
    SDL_Color c;
    const auto* row = static_cast<const Uint8*>(rgba->pixels) + y * rgba->pitch;
    SDL_GetRGBA(reinterpret_cast<const Uint32*>(row)[x], rgba->format, &c.r, &c.g, &c.b, &c.a);
    return c;
  };
  EXPECT_EQ(pixel(10, 50).r, 255);
  EXPECT_EQ(pixel(75, 50).r, 0);
  SDL_FreeSurface(rgba);
}

TEST_F(ScreenshotTest, UnwritablePathFails) {
  render();
  // The parent folder does not exist, and saving must report that rather than create it.
  EXPECT_FALSE(saveScreenshot(sdl_, resources_ / "no-such-folder" / "shot.png"));
}

}  // namespace
}  // namespace rt::test
