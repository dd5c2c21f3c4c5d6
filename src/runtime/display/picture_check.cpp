/*
 * Judges picture bytes by the cheapest tests first. The leading bytes choose a header reader,
 * which looks for the file's end mark and takes the size from fixed places in a PNG, or by walking
 * the segments of a JPEG. Only a size within the limit lets decodePicture run, and its surface is
 * compared with the header and then dropped. At each stage an empty string means no problem, and
 * other text is the reason for refusal.
 */
#include "runtime/display/picture_check.h"

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>

#include "runtime/display/picture_codec.h"

namespace rt {

namespace {

// Without the cast, bytes from 0x80 up would turn negative where char is signed and spoil the
// shifts below.
unsigned byteAt(std::string_view b, std::size_t i) { return static_cast<unsigned char>(b[i]); }
unsigned be16(std::string_view b, std::size_t i) { return byteAt(b, i) << 8 | byteAt(b, i + 1); }
std::uint32_t be32(std::string_view b, std::size_t i) { return std::uint32_t{be16(b, i)} << 16 | be16(b, i + 2); }

constexpr std::string_view kPngSignature{"\x89PNG\r\n\x1a\n", 8};
constexpr std::string_view kPngEnd{"\0\0\0\0IEND\xae\x42\x60\x82", 12};

std::string pngFacts(std::string_view b, PictureFacts& facts) {
  // At least 45 bytes: signature 8, IHDR chunk 25 (length 4, name 4, data 13, checksum 4), end
  // chunk 12. This also covers the size fields read at 16 to 23.
  if (b.size() < 8 + 25 + kPngEnd.size() || b.substr(12, 4) != "IHDR") return "a PNG without its header";
  if (!b.ends_with(kPngEnd)) return "a PNG cut short (no end chunk)";
  facts = {"png", static_cast<int>(be32(b, 16) & 0x7fffffff), static_cast<int>(be32(b, 20) & 0x7fffffff)};
  return {};
}

// C4, C8 and CC lie in the same range but are not frame headers, so they hold no picture size.
bool isFrameHeader(unsigned marker) {
  return marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
}

std::string jpegFacts(std::string_view b, PictureFacts& facts) {
  // Some encoders pad after the end marker; allow a little of it, no more.
  const std::size_t end = b.rfind("\xff\xd9");
  if (end == std::string_view::npos || b.size() - end > 64) return "a JPEG cut short (no end marker)";
  std::size_t at = 2;
  while (at + 4 <= b.size()) {
    if (byteAt(b, at) != 0xFF) return "a JPEG with a damaged header";
    const unsigned marker = byteAt(b, at + 1);
    if (marker == 0xFF) {  // fill byte
      ++at;
      continue;
    }
    if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {  // markers without a length
      at += 2;
      continue;
    }
    // The length counts its own two bytes but not the marker: a segment at 2 with length 16 puts
    // the next marker at 20.
    const unsigned length = be16(b, at + 2);
    if (length < 2 || at + 2 + length > b.size()) return "a JPEG with a damaged header";
    if (isFrameHeader(marker)) {
      // Height and width end at at + 8, the last byte that a length of 7 covers.
      if (length < 7) return "a JPEG with a damaged header";
      facts = {"jpeg", static_cast<int>(be16(b, at + 7)), static_cast<int>(be16(b, at + 5))};
      return {};
    }
    if (marker == 0xDA) break;  // picture data begins before any frame header
    at += 2 + length;
  }
  return "a JPEG without a frame header";
}

}  // namespace

std::string checkPicture(std::string_view bytes, int maxSide, PictureFacts* out) {
  PictureFacts facts;
  std::string problem;
  if (bytes.starts_with(kPngSignature))
    problem = pngFacts(bytes, facts);
  else if (bytes.starts_with("\xff\xd8\xff"))
    problem = jpegFacts(bytes, facts);
  else
    return "not a JPEG or PNG picture";
  if (!problem.empty()) return problem;
  if (facts.width <= 0 || facts.height <= 0) return "a picture without a size";
  if (facts.width > maxSide || facts.height > maxSide) {
    return "a picture of " + std::to_string(facts.width) + "x" + std::to_string(facts.height) + ", larger than " +
           std::to_string(maxSide) + " a side";
  }
  std::string why;
  const SurfacePtr decoded = decodePicture(bytes, why);
  if (!decoded) return "the picture does not decode: " + why;
  if (decoded->w != facts.width || decoded->h != facts.height) return "the picture's header and data disagree";
  if (out) *out = facts;
  return {};
}

}  // namespace rt
