/*
 * Encodes text byte by byte in the manner of form data: letters, digits and - stay, a space
 * becomes +, and other bytes become % with two hexadecimal digits.
 */
#include "online/url_encode.h"

namespace tessaly {

namespace {
bool keptAsItIs(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
}
}  // namespace

std::string urlencode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size() * 3);
  for (const char ch : text) {
    // Unsigned, so that a byte from 0x80 up shifts to an index of 8 to 15 instead of a negative
    // one; é becomes %C3%A9.
    const auto c = static_cast<unsigned char>(ch);
    if (keptAsItIs(c)) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      if (c == '\n') out += "%0D";  // a line feed travels as CR LF
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

}  // namespace tessaly
