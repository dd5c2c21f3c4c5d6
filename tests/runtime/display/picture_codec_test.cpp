// The game's own PNG and JPEG reading against SDL_image's: the same surfaces, byte for byte,
// for every picture the game ships and for a PNG of every colour type and depth.
#include "runtime/display/picture_codec.h"

#include <SDL_image.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "runtime/core/files.h"

namespace rt {
namespace {

// Decodes the same bytes twice, once with decodePicture and once with SDL_image, and holds the two
// surfaces against each other. The bytes come from the resources folder or from writeCase, which
// builds small PNGs in memory with libpng. The remaining tests check the reason given for bytes
// that cannot be decoded, and that a surface saved by writePng decodes to the same pixels.
const std::filesystem::path kGameResources = TESSALY_TEST_RESOURCES;

// The bytes are read in place, not copied, so they must live until the load returns; the surface
// then has its own pixels. The final 1 has SDL_image close the stream, which is why it isn't freed
// here.
SurfacePtr withSdlImage(const std::string& bytes) {
  return SurfacePtr(IMG_Load_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1), SDL_FreeSurface);
}

// Format, colour key, palette and every row's pixels.
void expectSameSurface(const SDL_Surface* ours, const SDL_Surface* theirs, const std::string& what) {
  // A failed ASSERT leaves only this function, so the loops that call it go on to their next
  // picture. The null checks come first because everything below dereferences both surfaces.
  ASSERT_NE(ours, nullptr) << what;
  ASSERT_NE(theirs, nullptr) << what;
  ASSERT_EQ(ours->w, theirs->w) << what;
  ASSERT_EQ(ours->h, theirs->h) << what;
  // Must hold before the rows are compared: the row length below is worked out from our format and
  // used on both surfaces.
  ASSERT_EQ(ours->format->format, theirs->format->format) << what;
  Uint32 ourKey = 0, theirKey = 0;
  // SDL_GetColorKey fails when no key is set and leaves the variable alone, so two surfaces
  // without a key compare as 0 and 0. It takes a non-const pointer, hence the casts.
  const bool ourKeyed = SDL_GetColorKey(const_cast<SDL_Surface*>(ours), &ourKey) == 0;
  const bool theirKeyed = SDL_GetColorKey(const_cast<SDL_Surface*>(theirs), &theirKey) == 0;
  EXPECT_EQ(ourKeyed, theirKeyed) << what;
  EXPECT_EQ(ourKey, theirKey) << what;
  ASSERT_EQ(ours->format->palette != nullptr, theirs->format->palette != nullptr) << what;
  if (const SDL_Palette* p = ours->format->palette) {
    const SDL_Palette* q = theirs->format->palette;
    ASSERT_EQ(p->ncolors, q->ncolors) << what;
    for (int i = 0; i < p->ncolors; ++i) {
      EXPECT_EQ(std::memcmp(&p->colors[i], &q->colors[i], sizeof(SDL_Color)), 0) << what << ": colour " << i;
    }
  }
  // Only the visible bytes of a row are compared. The pitch may include padding of no defined
  // content, and may differ between the surfaces, so each steps by its own.
  const int rowBytes = ours->w * ours->format->BytesPerPixel;
  for (int y = 0; y < ours->h; ++y) {
    const auto* a = static_cast<const Uint8*>(ours->pixels) + y * ours->pitch;
    const auto* b = static_cast<const Uint8*>(theirs->pixels) + y * theirs->pitch;
    ASSERT_EQ(std::memcmp(a, b, static_cast<std::size_t>(rowBytes)), 0) << what << ": row " << y;
  }
}

TEST(PictureCodec, EveryPictureTheGameShipsDecodesAsSdlImageDecodesIt) {
  int pictures = 0;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(kGameResources)) {
    if (!entry.is_regular_file()) continue;
    const std::optional<std::string> bytes = readWholeFile(entry.path());
    ASSERT_TRUE(bytes);
    // Pictures are picked by their first bytes, whatever their file extension; other resources are
    // passed over.
    if (!bytes->starts_with("\x89PNG") && !bytes->starts_with("\xff\xd8\xff")) continue;
    std::string why;
    const SurfacePtr ours = decodePicture(*bytes, why);
    EXPECT_TRUE(why.empty()) << entry.path() << ": " << why;
    expectSameSurface(ours.get(), withSdlImage(*bytes).get(), entry.path().string());
    ++pictures;
  }
  // With no pictures found, the loop would pass without having compared anything.
  EXPECT_GT(pictures, 30) << "the resources' pictures were found";
}

// A small PNG of this colour type and depth written with libpng, its samples a ramp, with
// the transparency chunk and the interlacing asked for.
struct PngCase {
  const char* name;
  // The depth counts bits per sample, not per pixel: RGBA at depth 16 takes 64 bits a pixel.
  int colourType, depth;
  bool interlaced = false;
  // May be shorter than the palette; PNG takes the entries left out as opaque. {0, 255, 0} on a
  // 4-bit palette leaves 13 of the 16 entries to that rule.
  std::vector<png_byte> paletteAlphas{};  // PLTE pictures: their tRNS entries
  // Has no effect on a palette picture, as writeCase looks at it only for the other colour types.
  bool transparentColour = false;         // grey and RGB pictures: a tRNS colour
};

// libpng hands over the file in many pieces, so each is appended. The io pointer is the string
// that writeCase registered with png_set_write_fn.
void appendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto* out = static_cast<std::string*>(png_get_io_ptr(png));
  out->append(reinterpret_cast<const char*>(data), length);
}

// At 13 pixels wide, rows of 1, 2 and 4-bit samples end partway through a byte, so the decoder
// must cope with leftover bits.
std::string writeCase(const PngCase& c) {
  constexpr int kW = 13, kH = 7;
  std::string out;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  png_set_write_fn(png, &out, appendBytes, nullptr);
  png_set_IHDR(png, info, kW, kH, c.depth, c.colourType, c.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  std::vector<png_color> palette;
  if (c.colourType == PNG_COLOR_TYPE_PALETTE) {
    // The palette is filled to the last index the depth can express, so any pixel bits are a valid
    // index. Red and green wrap around (entry 7 has red 259 - 256 = 3), but blue is the index
    // itself, so no two entries are alike.
    for (int i = 0; i < (1 << c.depth); ++i) {
      palette.push_back({static_cast<png_byte>(i * 37), static_cast<png_byte>(255 - i * 11), static_cast<png_byte>(i)});
    }
    png_set_PLTE(png, info, palette.data(), static_cast<int>(palette.size()));
    if (!c.paletteAlphas.empty()) {
      png_set_tRNS(png, info, c.paletteAlphas.data(), static_cast<int>(c.paletteAlphas.size()), nullptr);
    }
  } else if (c.transparentColour) {
    // One key serves both kinds of picture: libpng takes the gray field for grey ones and red,
    // green and blue for RGB.
    png_color_16 key{};
    key.gray = 1;
    key.red = 3;
    key.green = 5;
    key.blue = 7;
    png_set_tRNS(png, info, nullptr, 0, &key);
  }
  // Writes the chunks that go before the pixels, so the palette and transparency have to be set by
  // now.
  png_write_info(png, info);
  const int channels = png_get_channels(png, info);
  // Rounds up to whole bytes: 13 grey pixels of 1 bit give (13 + 7) / 8 = 2, and RGBA at 16 bits
  // gives 104.
  const int rowBytes = (kW * channels * c.depth + 7) / 8;
  std::vector<png_byte> pixels(static_cast<std::size_t>(rowBytes * kH));
  for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<png_byte>(i * 29 + 3);
  std::vector<png_bytep> rows;
  for (int y = 0; y < kH; ++y) rows.push_back(pixels.data() + y * rowBytes);
  // Takes the whole picture at once because libpng then makes the interlacing passes itself. The
  // row pointers lead into the pixel vector, which must not be resized before this.
  png_write_image(png, rows.data());
  png_write_end(png, info);
  png_destroy_write_struct(&png, &info);
  return out;
}

TEST(PictureCodec, APngOfEveryColourTypeAndDepthDecodesAsSdlImageDecodesIt) {
  // A surface has a single colour key, which can express one fully transparent palette entry but
  // not two, nor a translucent one. The palette cases cover all three.
  const std::vector<PngCase> cases{
      {"grey 1-bit", PNG_COLOR_TYPE_GRAY, 1},
      {"grey 2-bit", PNG_COLOR_TYPE_GRAY, 2},
      {"grey 4-bit", PNG_COLOR_TYPE_GRAY, 4},
      {"grey 8-bit", PNG_COLOR_TYPE_GRAY, 8},
      {"grey 16-bit", PNG_COLOR_TYPE_GRAY, 16},
      {"grey with a transparent grey", PNG_COLOR_TYPE_GRAY, 8, false, {}, true},
      {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8},
      {"grey and alpha 16-bit", PNG_COLOR_TYPE_GRAY_ALPHA, 16},
      {"palette 1-bit", PNG_COLOR_TYPE_PALETTE, 1},
      {"palette 4-bit", PNG_COLOR_TYPE_PALETTE, 4},
      {"palette 8-bit", PNG_COLOR_TYPE_PALETTE, 8},
      {"palette, one entry transparent", PNG_COLOR_TYPE_PALETTE, 4, false, {255, 255, 0, 255}},
      {"palette, two entries transparent", PNG_COLOR_TYPE_PALETTE, 4, false, {0, 255, 0}},
      {"palette, one entry translucent", PNG_COLOR_TYPE_PALETTE, 4, false, {255, 128}},
      {"RGB", PNG_COLOR_TYPE_RGB, 8},
      {"RGB 16-bit", PNG_COLOR_TYPE_RGB, 16},
      {"RGB with a transparent colour", PNG_COLOR_TYPE_RGB, 8, false, {}, true},
      {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8},
      {"RGBA 16-bit", PNG_COLOR_TYPE_RGB_ALPHA, 16},
      {"RGBA interlaced", PNG_COLOR_TYPE_RGB_ALPHA, 8, true},
      {"palette interlaced", PNG_COLOR_TYPE_PALETTE, 2, true},
  };
  for (const PngCase& c : cases) {
    const std::string bytes = writeCase(c);
    std::string why;
    const SurfacePtr ours = decodePicture(bytes, why);
    expectSameSurface(ours.get(), withSdlImage(bytes).get(), c.name);
  }
}

TEST(PictureCodec, AFileThatIsNoPictureOrIsCutShortIsRefusedWithAReason) {
  const std::string png = writeCase({"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 8});
  const std::optional<std::string> jpeg = readWholeFile(kGameResources / "images/bg.jpg");
  ASSERT_TRUE(jpeg);
  // The last three begin with a full signature, so the reason must name the format that failed.
  // Cutting 20 bytes removes the 12-byte end chunk and reaches into the chunk before it.
  const struct {
    const char* name;
    std::string bytes;
    const char* why;
  } cases[] = {
      {"empty", "", "not a PNG or JPEG picture"},
      {"text", "GIF89a and more", "not a PNG or JPEG picture"},
      {"a PNG's signature alone", png.substr(0, 8), "the PNG does not decode"},
      {"a PNG cut in its pixels", png.substr(0, png.size() - 20), "the PNG does not decode"},
      {"a JPEG's first bytes", jpeg->substr(0, 3), "the JPEG does not decode"},
  };
  for (const auto& c : cases) {
    std::string why;
    EXPECT_EQ(decodePicture(c.bytes, why), nullptr) << c.name;
    // The wording is compared exactly, so a changed message in the decoder has to be changed here
    // too.
    EXPECT_EQ(why, c.why) << c.name;
  }
}

TEST(PictureCodec, AWrittenPngReadsBackWithTheSamePixels) {
  SurfacePtr shot(SDL_CreateRGBSurfaceWithFormat(0, 9, 5, 32, SDL_PIXELFORMAT_RGBA32), SDL_FreeSurface);
  auto* p = static_cast<Uint8*>(shot->pixels);
  // The ramp runs through the alpha bytes as well (the first pixel is 0, 7, 14 with alpha 21), so
  // colours scaled by their alpha on the way would show up as a difference.
  for (int i = 0; i < shot->pitch * shot->h; ++i) p[i] = static_cast<Uint8>(i * 7);
  const std::filesystem::path file = std::filesystem::path(::testing::TempDir()) / "codec-shot.png";
  std::string why;
  ASSERT_TRUE(writePng(shot.get(), file, why)) << why;
  const SurfacePtr back = decodePicture(*readWholeFile(file), why);
  expectSameSurface(back.get(), shot.get(), "read back");
  // The parent path runs through a regular file, so the write fails whatever rights the test has.
  // That file must therefore still exist, and is removed only afterwards.
  EXPECT_FALSE(writePng(shot.get(), file / "not-a-folder" / "x.png", why));
  EXPECT_FALSE(why.empty());
  std::filesystem::remove(file);
}

}  // namespace
}  // namespace rt
