// Downloaded pictures are kept only when they are whole, small enough and decode.
#include "runtime/display/picture_check.h"

#include <gtest/gtest.h>

#include "support/pictures.h"

namespace tessaly::testing {
namespace {

// In a PNG the width is at bytes 16 to 19 and the height at 20 to 23, highest byte first, after
// the 8-byte signature and the length and type of the first chunk. 60000 is written as 00 00 EA
// 60. The chunk's checksum is left as it was, and png must hold at least 24 bytes.
std::string withHeaderSize(std::string png, unsigned width, unsigned height) {
  for (int i = 0; i < 4; ++i) {
    png[16 + i] = static_cast<char>(width >> (24 - 8 * i));
    png[20 + i] = static_cast<char>(height >> (24 - 8 * i));
  }
  return png;
}

TEST(PictureCheck, WholePicturesOfAllowedSizePassWithTheirFacts) {
  for (const auto& [bytes, format] : {std::pair{pngPicture(40, 30), "png"}, std::pair{jpegPicture(40, 30), "jpeg"}}) {
    rt::PictureFacts facts;
    EXPECT_EQ(rt::checkPicture(bytes, 64, &facts), "") << format;
    EXPECT_EQ(facts.format, format);
    EXPECT_EQ(facts.width, 40);
    EXPECT_EQ(facts.height, 30);
  }
}

// An empty string from checkPicture means accepted, so any text counts as a refusal; its wording
// is not compared. The altered width of 41 is within the limit of 64, so the size limit alone
// would not refuse that picture.
TEST(PictureCheck, EverythingElseIsRefusedWithAReason) {
  const std::string png = pngPicture(40, 30), jpeg = jpegPicture(40, 30);
  const struct {
    const char* what;
    std::string bytes;
    int maxSide;
  } cases[] = {
      {"empty", "", 64},
      {"a web page", "<html><body>Not found</body></html>", 64},
      {"half a PNG", png.substr(0, png.size() / 2), 64},
      {"half a JPEG", jpeg.substr(0, jpeg.size() / 2), 64},
      {"a JPEG without its last bytes", jpeg.substr(0, jpeg.size() - 2), 64},
      {"wider than allowed", pngPicture(80, 10), 64},
      {"taller than allowed (JPEG)", jpegPicture(10, 80), 64},
      {"a header claiming a huge picture", withHeaderSize(png, 60000, 60000), 1024},
      {"a header that disagrees with the data", withHeaderSize(png, 41, 30), 64},
      {"a PNG signature and nothing else", png.substr(0, 8), 64},
  };
  for (const auto& c : cases) EXPECT_NE(rt::checkPicture(c.bytes, c.maxSide), "") << c.what;
}

}  // namespace
}  // namespace tessaly::testing
