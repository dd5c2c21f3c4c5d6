/*
 * Checks and decodes text that arrives from the client, in one forward pass without backtracking.
 * readClientLiteral undoes the escaping of a single literal and moves the caller's position, so
 * successive calls can walk a statement. isWellFormedUtf8 judges raw bytes and knows nothing of
 * quotes or escapes.
 */
#include "server/sql_literal.h"

namespace tessaly::server {

std::optional<std::string> readClientLiteral(std::string_view text, std::size_t& pos) {
  if (pos >= text.size() || text[pos] != '\'') return std::nullopt;
  std::string value;
  for (std::size_t i = pos + 1; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\'') {
      // The only write to pos: every refusal leaves it on the opening quote.
      pos = i + 1;
      return value;
    }
    if (c == '\\') {
      if (++i >= text.size()) return std::nullopt;
      switch (text[i]) {
        case '\\': value += '\\'; break;
        case '\'': value += '\''; break;
        case '"': value += '"'; break;
        case '0': value += '\0'; break;
        case 'n': value += '\n'; break;
        case 'r': value += '\r'; break;
        case 'Z': value += '\x1a'; break;
        default: return std::nullopt;
      }
      continue;
    }
    // The client escapes these every time; raw, they come from someone else.
    if (c == '"' || c == '\0' || c == '\n' || c == '\r' || c == '\x1a') return std::nullopt;
    value += c;
  }
  return std::nullopt;  // no closing quote
}

bool isWellFormedUtf8(std::string_view text) {
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const std::size_t n = text.size();
  for (std::size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c < 0x80) {
      ++i;
      continue;
    }
    std::size_t length = 0;
    unsigned char low = 0x80, high = 0xBF;  // allowed range of the second byte
    // C0 and C1 are left out because they could only begin overlong forms of ASCII.
    if (c >= 0xC2 && c <= 0xDF) {
      length = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
      length = 3;
      if (c == 0xE0) low = 0xA0;   // overlong
      if (c == 0xED) high = 0x9F;  // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
      length = 4;
      if (c == 0xF0) low = 0x90;   // overlong
      if (c == 0xF4) high = 0x8F;  // past U+10FFFF
    } else {
      return false;
    }
    // The length test comes first, so a sequence cut off by the end of the text is refused before
    // its missing bytes are read. E0 80 80 fails here, as 80 is below the A0 set for E0.
    if (i + length > n || s[i + 1] < low || s[i + 1] > high) return false;
    for (std::size_t k = 2; k < length; ++k) {
      if ((s[i + k] & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace tessaly::server
