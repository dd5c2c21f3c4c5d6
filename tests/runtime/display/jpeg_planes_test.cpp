// A 4:2:0 JPEG comes out as its three planes, laid out as an IYUV texture takes them; any other
// file is left to the RGB decoder.
#include "runtime/display/jpeg_planes.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "support/pictures.h"

namespace tessaly::testing {
namespace {

// A coloured gradient, encoded with the given chroma sampling.
std::string encodedJpeg(int w, int h, int sampling, int pixelFormat = TJPF_RGB) {
  std::vector<unsigned char> rgb(static_cast<std::size_t>(w) * h * 3);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      unsigned char* p = &rgb[(static_cast<std::size_t>(y) * w + x) * 3];
      p[0] = static_cast<unsigned char>(x * 255 / std::max(1, w - 1));
      p[1] = static_cast<unsigned char>(y * 255 / std::max(1, h - 1));
      p[2] = 200;
    }
  }
  std::unique_ptr<void, decltype(&tjDestroy)> tj(tjInitCompress(), tjDestroy);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  const bool grey = pixelFormat == TJPF_GRAY;
  std::vector<unsigned char> luma;
  if (grey) {
    for (std::size_t i = 0; i < rgb.size(); i += 3) luma.push_back(rgb[i]);
  }
  if (tjCompress2(tj.get(), grey ? luma.data() : rgb.data(), w, 0, h, pixelFormat, &out, &size, sampling, 95, 0) != 0)
    throw std::runtime_error(tjGetErrorStr2(tj.get()));
  std::string bytes(reinterpret_cast<char*>(out), size);
  tjFree(out);
  return bytes;
}

Uint8 clampToByte(double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); }

TEST(JpegPlanes, A420JpegOfOddSizeComesOutAsPlanesThatMakeItsPictureBack) {
  const std::string file = encodedJpeg(41, 31, TJSAMP_420);
  ASSERT_TRUE(rt::isPlanarJpeg(file));
  const std::optional<rt::JpegPlanes> planes = rt::decodeJpegPlanes(file);
  ASSERT_TRUE(planes);
  EXPECT_EQ(planes->width, 41);
  EXPECT_EQ(planes->height, 31);
  EXPECT_EQ(planes->pitch[0], 42);  // padded to whole chroma samples
  EXPECT_EQ(planes->pitch[1], 21);
  EXPECT_EQ(planes->pitch[2], 21);
  EXPECT_EQ(planes->bytes.size(), std::size_t{42 * 32 + 2 * 21 * 16});

  // Back to RGB with JPEG's full-range BT.601, nearest chroma: close to the RGB decoder's.
  SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
  std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(
      SDL_ConvertSurfaceFormat(IMG_Load_RW(rw, 1), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
  ASSERT_TRUE(decoded);
  double total = 0;
  for (int y = 0; y < planes->height; ++y) {
    for (int x = 0; x < planes->width; ++x) {
      const double luma = planes->plane(0)[y * planes->pitch[0] + x];
      const double u = planes->plane(1)[(y / 2) * planes->pitch[1] + x / 2] - 128.0;
      const double v = planes->plane(2)[(y / 2) * planes->pitch[2] + x / 2] - 128.0;
      const Uint8 mine[3] = {clampToByte(luma + 1.402 * v), clampToByte(luma - 0.344136 * u - 0.714136 * v),
                             clampToByte(luma + 1.772 * u)};
      const auto* theirs = static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch + x * 3;
      for (int c = 0; c < 3; ++c) total += std::abs(mine[c] - theirs[c]);
    }
  }
  EXPECT_LT(total / (41 * 31 * 3), 3.0) << "mean channel difference";
}

TEST(JpegPlanes, OtherFilesAreLeftToTheRgbDecoder) {
  const std::string planar = encodedJpeg(64, 64, TJSAMP_420);
  const struct {
    const char* what;
    std::string file;
    bool headerReads;
  } cases[] = {
      {"4:4:4 chroma", encodedJpeg(16, 16, TJSAMP_444), false},
      {"4:2:2 chroma", encodedJpeg(16, 16, TJSAMP_422), false},
      {"greyscale", encodedJpeg(16, 16, TJSAMP_GRAY, TJPF_GRAY), false},
      {"a PNG", pngPicture(16, 16), false},
      {"nothing", "", false},
      {"cut short", planar.substr(0, planar.size() * 3 / 4), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::isPlanarJpeg(c.file), c.headerReads) << c.what;
    EXPECT_FALSE(rt::decodeJpegPlanes(c.file)) << c.what;
  }
}

TEST(JpegPlanes, TexturesAreCountedByWhatTheirFormatHolds) {
  const struct {
    Uint32 format;
    int w, h;
    double bytes;
  } cases[] = {
      {SDL_PIXELFORMAT_IYUV, 1620, 1920, 1620.0 * 1920 * 1.5},
      {SDL_PIXELFORMAT_IYUV, 3, 3, 9 + 2 * 4},  // chroma rounds up
      {SDL_PIXELFORMAT_RGB888, 1620, 1920, 1620.0 * 1920 * 4},
      {SDL_PIXELFORMAT_ARGB8888, 10, 2, 80},
  };
  for (const auto& c : cases)
    EXPECT_EQ(rt::textureBytesOf(c.format, c.w, c.h), c.bytes) << SDL_GetPixelFormatName(c.format);
}

}  // namespace
}  // namespace tessaly::testing
