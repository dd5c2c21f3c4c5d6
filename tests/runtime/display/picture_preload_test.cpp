// Pictures decoded ahead come out as the renderer would upload them, once each.
#include "runtime/display/picture_preload.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "runtime/core/files.h"
#include "support/pictures.h"

namespace tessaly::testing {
namespace {

// Each test gets a folder with a JPEG of 40 × 30, a PNG of 16 × 8 and a damaged PNG. A picture is
// asked for by the same path it was started with.
class PicturePreloadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directories(dir_);
    ASSERT_EQ(rt::writeWholeFileAtomic(dir_ / "photo.jpg", jpegPicture(40, 30)), "");
    ASSERT_EQ(rt::writeWholeFileAtomic(dir_ / "icon.png", pngPicture(16, 8)), "");
    // Forty bytes hold the PNG signature (8) and its header chunk (25) but no pixels, so the file
    // still starts like a picture and fails only in decoding.
    ASSERT_EQ(rt::writeWholeFileAtomic(dir_ / "broken.png", pngPicture(16, 8).substr(0, 40)), "");
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  // The process id keeps test processes running side by side out of each other's folder; TearDown
  // removes it between the tests of one process.
  std::filesystem::path dir_ = std::filesystem::temp_directory_path() / ("preload-test-" + std::to_string(getpid()));
};

TEST_F(PicturePreloadTest, EachPictureIsTakenOnceInTheFormatSdlWouldPickForIt) {
  rt::PicturePreload preload;
  // The formats come only after the starts, and the pictures must still come out in them.
  for (const char* file : {"photo.jpg", "icon.png", "broken.png"}) preload.start(dir_ / file);
  // A renderer taking a YUV format first and both kinds of 32-bit pixels.
  preload.setTextureFormats({SDL_PIXELFORMAT_YV12, SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888});

  rt::SurfacePtr photo = std::move(preload.take(dir_ / "photo.jpg").surface);
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->w, 40);
  EXPECT_EQ(photo->h, 30);
  EXPECT_EQ(photo->format->format, SDL_PIXELFORMAT_RGB888);  // no alpha in a JPEG
  rt::SurfacePtr icon = std::move(preload.take(dir_ / "icon.png").surface);
  ASSERT_TRUE(icon);
  EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(icon->format->format));
  // YV12 leads the list but has no room for alpha, so the PNG must pass it over.
  EXPECT_NE(icon->format->format, SDL_PIXELFORMAT_YV12);

  EXPECT_FALSE(preload.take(dir_ / "photo.jpg")) << "taken already";
  EXPECT_FALSE(preload.take(dir_ / "broken.png")) << "does not decode";
  EXPECT_FALSE(preload.take(dir_ / "never-started.png"));
}

TEST_F(PicturePreloadTest, ForARendererTakingPlanarYuvAJpegKeepsItsPlanes) {
  rt::PicturePreload preload;
  for (const char* file : {"photo.jpg", "icon.png"}) preload.start(dir_ / file);
  // IYUV wins for the JPEG although it stands last; YV12, first in the list of the test above, did
  // not make it keep planes.
  preload.setTextureFormats({SDL_PIXELFORMAT_ARGB8888, SDL_PIXELFORMAT_RGB888, SDL_PIXELFORMAT_IYUV});

  rt::DecodedPicture photo = preload.take(dir_ / "photo.jpg");
  EXPECT_FALSE(photo.surface);
  ASSERT_TRUE(photo.planes);
  EXPECT_EQ(photo.planes->width, 40);
  EXPECT_EQ(photo.planes->height, 30);
  rt::DecodedPicture icon = preload.take(dir_ / "icon.png");
  EXPECT_FALSE(icon.planes);
  ASSERT_TRUE(icon.surface);
  EXPECT_TRUE(SDL_ISPIXELFORMAT_ALPHA(icon.surface->format->format));
}

TEST_F(PicturePreloadTest, WithoutARendererThePicturesStayAsDecoded) {
  {
    rt::PicturePreload preload;
    // No formats are given here, and take still returns a picture instead of waiting for them.
    preload.start(dir_ / "photo.jpg");
    rt::SurfacePtr photo = std::move(preload.take(dir_ / "photo.jpg").surface);
    ASSERT_TRUE(photo);
    EXPECT_EQ(photo->format->format, SDL_PIXELFORMAT_RGB24);
  }
  rt::PicturePreload untouched;  // going away with a decoding nobody took or waited for
  untouched.start(dir_ / "icon.png");
}

}  // namespace
}  // namespace tessaly::testing
