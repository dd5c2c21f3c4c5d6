// A 4:2:0 JPEG comes out as its three planes, laid out as an IYUV texture takes them; any other
// file is left to the RGB decoder.
#include "runtime/display/jpeg_planes.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "support/pictures.h"

// jpeglib.h needs FILE declared before it.
// clang-format off
#include <jpeglib.h>
// clang-format on

namespace tessaly::testing {
namespace {

// The defaults, 2 by 2, give 4:2:0. Across 2 and down 1 gives 4:2:2, and 1 by 1 gives 4:4:4. Both
// are ignored when grey is set, as there is no chroma to compare with.
struct Encoding {
  int lumaAcross = 2, lumaDown = 2;  // luma samples for each chroma sample
  bool grey = false;
  bool progressive = false;
};

// A coloured gradient, encoded as asked.
std::string encodedJpeg(int w, int h, Encoding e) {
  jpeg_compress_struct jpeg{};
  jpeg_error_mgr errors{};
  // The error handler has to be in place before jpeg_create_compress, which may already report
  // through it.
  jpeg.err = jpeg_std_error(&errors);
  jpeg_create_compress(&jpeg);
  unsigned char* out = nullptr;
  unsigned long size = 0;
  // With a null buffer and size 0 the library allocates the memory itself and grows it as needed.
  // It belongs to the caller, hence the free() below, after the bytes have been copied out.
  jpeg_mem_dest(&jpeg, &out, &size);
  jpeg.image_width = static_cast<JDIMENSION>(w);
  jpeg.image_height = static_cast<JDIMENSION>(h);
  jpeg.input_components = e.grey ? 1 : 3;
  jpeg.in_color_space = e.grey ? JCS_GRAYSCALE : JCS_RGB;
  // Reads in_color_space, so that is set first, and resets the sampling factors, so the ones asked
  // for are set afterwards. For RGB input it chooses YCbCr, which makes component 0 the luma;
  // chroma stays at 1 by 1.
  jpeg_set_defaults(&jpeg);
  jpeg_set_quality(&jpeg, 95, TRUE);
  if (!e.grey) {
    jpeg.comp_info[0].h_samp_factor = e.lumaAcross;
    jpeg.comp_info[0].v_samp_factor = e.lumaDown;
  }
  if (e.progressive) jpeg_simple_progression(&jpeg);
  jpeg_start_compress(&jpeg, TRUE);
  // Room for three bytes a pixel; a grey picture uses only the first w of them.
  std::vector<unsigned char> row(static_cast<std::size_t>(w) * 3);
  // jpeg_write_scanlines moves next_scanline on, which is what ends this loop.
  while (jpeg.next_scanline < jpeg.image_height) {
    const int y = static_cast<int>(jpeg.next_scanline);
    for (int x = 0; x < w; ++x) {
      // Runs from 0 at the left edge to 255 at the right: for w = 41, x = 20 gives 20 * 255 / 40 =
      // 127. The max() keeps a picture one pixel wide from dividing by zero.
      const auto red = static_cast<unsigned char>(x * 255 / std::max(1, w - 1));
      if (e.grey) {
        row[static_cast<std::size_t>(x)] = red;
        continue;
      }
      unsigned char* p = &row[static_cast<std::size_t>(x) * 3];
      p[0] = red;
      p[1] = static_cast<unsigned char>(y * 255 / std::max(1, h - 1));
      p[2] = 200;
    }
    JSAMPROW rows[1] = {row.data()};
    jpeg_write_scanlines(&jpeg, rows, 1);
  }
  // Writes out the last bytes and sets the final out and size, so the copy into a string has to
  // come after it.
  jpeg_finish_compress(&jpeg);
  jpeg_destroy_compress(&jpeg);
  std::string bytes(reinterpret_cast<char*>(out), size);
  std::free(out);
  return bytes;
}

// Rounds before clamping: 255.6 becomes 256 and then 255, and -3.2 becomes -3 and then 0. A plain
// cast would wrap or be undefined there.
Uint8 clampToByte(double v) { return static_cast<Uint8>(std::clamp(std::lround(v), 0L, 255L)); }

TEST(JpegPlanes, A420JpegOfOddSizeComesOutAsPlanesThatMakeItsPictureBack) {
  for (const bool progressive : {false, true}) {
    SCOPED_TRACE(progressive ? "progressive" : "baseline");
    const std::string file = encodedJpeg(41, 31, {.progressive = progressive});
    ASSERT_TRUE(rt::isPlanarJpeg(file));
    const std::optional<rt::JpegPlanes> planes = rt::decodeJpegPlanes(file);
    ASSERT_TRUE(planes);
    EXPECT_EQ(planes->width, 41);
    EXPECT_EQ(planes->height, 31);
    EXPECT_GE(planes->pitch[0], 41);
    EXPECT_GE(planes->pitch[1], 21);  // chroma rounds up
    EXPECT_GE(planes->pitch[2], 21);
    // The chroma must start after the whole luma plane, at least 41 * 31 = 1271 bytes on.
    EXPECT_GE(planes->offset[1], planes->offset[0] + std::size_t{41} * 31);

    // Back to RGB with JPEG's full-range BT.601, nearest chroma: close to the RGB decoder's.
    SDL_RWops* rw = SDL_RWFromConstMem(file.data(), static_cast<int>(file.size()));
    // The 1 makes IMG_Load_RW close rw. The stream reads straight from file's bytes without
    // copying them.
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> loaded(IMG_Load_RW(rw, 1), SDL_FreeSurface);
    ASSERT_TRUE(loaded);
    // Brings the surface to three bytes a pixel in the order R, G, B, whatever layout the loader
    // chose, so that the channels line up with mine[].
    std::unique_ptr<SDL_Surface, decltype(&SDL_FreeSurface)> decoded(
        SDL_ConvertSurfaceFormat(loaded.get(), SDL_PIXELFORMAT_RGB24, 0), SDL_FreeSurface);
    ASSERT_TRUE(decoded);
    double total = 0;
    for (int y = 0; y < planes->height; ++y) {
      for (int x = 0; x < planes->width; ++x) {
        const double luma = planes->plane(0)[y * planes->pitch[0] + x];
        // Each chroma sample serves a block of 2 by 2 pixels: the last pixel (40, 30) reads sample
        // (20, 15), the corner of a 21 by 16 plane. Rows are stepped by pitch, not width, as they
        // may be padded. Subtracting 128 centres the value on zero.
        const double u = planes->plane(1)[(y / 2) * planes->pitch[1] + x / 2] - 128.0;
        const double v = planes->plane(2)[(y / 2) * planes->pitch[2] + x / 2] - 128.0;
        const Uint8 mine[3] = {clampToByte(luma + 1.402 * v), clampToByte(luma - 0.344136 * u - 0.714136 * v),
                               clampToByte(luma + 1.772 * u)};
        const auto* theirs = static_cast<const Uint8*>(decoded->pixels) + y * decoded->pitch + x * 3;
        for (int c = 0; c < 3; ++c) total += std::abs(mine[c] - theirs[c]);
      }
    }
    // A mean over 3813 channel values. It is not zero because the RGB decoder may smooth chroma
    // between samples, where the sum above takes the nearest.
    EXPECT_LT(total / (41 * 31 * 3), 3.0) << "mean channel difference";
  }
}

// The cut file separates the two calls: isPlanarJpeg goes by the header and still says yes, while
// decodeJpegPlanes needs the picture data too and must give nothing rather than a partly filled
// picture.
TEST(JpegPlanes, OtherFilesAreLeftToTheRgbDecoder) {
  const std::string planar = encodedJpeg(64, 64, {});
  const struct {
    const char* what;
    std::string file;
    bool headerReads;
  } cases[] = {
      {"4:4:4 chroma", encodedJpeg(16, 16, {.lumaAcross = 1, .lumaDown = 1}), false},
      {"4:2:2 chroma", encodedJpeg(16, 16, {.lumaAcross = 2, .lumaDown = 1}), false},
      {"greyscale", encodedJpeg(16, 16, {.grey = true}), false},
      {"a PNG", pngPicture(16, 16), false},
      {"nothing", "", false},
      {"cut short", planar.substr(0, planar.size() * 3 / 4), true},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(rt::isPlanarJpeg(c.file), c.headerReads) << c.what;
    EXPECT_FALSE(rt::decodeJpegPlanes(c.file)) << c.what;
  }
}

// For 3 by 3 IYUV, luma takes 9 bytes and each chroma plane 2 * 2 = 4, so 17 in all. RGB888 counts
// four bytes a pixel, because SDL keeps it in 32 bits despite its name.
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
