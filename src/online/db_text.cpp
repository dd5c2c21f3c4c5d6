/*
 * Converts between numbers and text for statements and answers, and counts UTF-8 characters.
 */
#include "online/db_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace tessaly {

std::string dbNumberText(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.14g", value);
  return buffer;
}

std::optional<double> readNumber(std::string_view text) {
  const auto first = text.find_first_not_of(" \t\r\n");
  if (first == std::string_view::npos) return std::nullopt;
  const auto last = text.find_last_not_of(" \t\r\n");
  const std::string body(text.substr(first, last - first + 1));
  // Plain decimal only: no hexadecimal, infinity or NaN.
  if (body.find_first_not_of("0123456789.+-eE") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double value = std::strtod(body.c_str(), &end);
  // The character check alone lets "1-2" through, but strtod stops after the 1, so the end test
  // refuses it. "1e999" overflows to infinity and gives none.
  if (end != body.c_str() + body.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

double makeStringIntoDecimalNumber(std::string_view text) {
  std::string kept;
  for (const char c : text) {
    // Signs and exponents are dropped as well: "-5" gives 5.
    if ((c >= '0' && c <= '9') || c == '.') kept += c;
  }
  return readNumber(kept).value_or(0);
}

std::size_t characterCount(std::string_view text) {
  std::size_t count = 0;
  for (const char c : text) {
    // Bytes of the form 10xxxxxx continue a character, so a two-byte "é" counts once.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  }
  return count;
}

}  // namespace tessaly
