/*
 * Copies a shape to the output in one left-to-right pass, replacing {…} slots and resolving […]
 * parts as it meets them. Only the shape is scanned, so a brace or bracket inside a filled-in
 * value stays plain text. The first problem stops the pass, and fillShape then drops the partial
 * text.
 */
#include "online/shape_fill.h"

#include <cmath>

#include "online/db_text.h"
#include "online/sql_escape.h"

namespace tessaly {

namespace {

bool fillInto(std::string_view shape, const ShapeSource& source, std::string& out, std::string& problem) {
  for (std::size_t i = 0; i < shape.size(); ++i) {
    const char c = shape[i];
    if (c == '{') {
      const auto close = shape.find('}', i);
      if (close == std::string_view::npos) return problem = "unclosed { in the shape", false;
      const std::string_view name = shape.substr(i + 1, close - i - 1);
      const bool count = name.starts_with('#');
      const auto value = source.value(count ? name.substr(1) : name);
      if (!value) return problem = "no value for {" + std::string(name) + "}", false;
      if (count) {
        const double* n = std::get_if<double>(&*value);
        // The trunc comparison also rejects NaN, and the 1e9 bound rejects infinity before the
        // cast below. A count of 6 goes in as a bare 6, where a plain slot would write '6' in
        // quotes.
        if (!n || std::trunc(*n) != *n || *n < 0 || *n > 1e9) {
          return problem = "{" + std::string(name) + "} is no count", false;
        }
        out += std::to_string(static_cast<long long>(*n));
      } else if (const auto* text = std::get_if<std::string>(&*value)) {
        out += sqlStringLiteral(*text);
      } else {
        out += sqlStringLiteral(dbNumberText(std::get<double>(*value)));
      }
      i = close;
    } else if (c == '[') {
      const auto colon = shape.find(':', i);
      const auto close = shape.find(']', i);
      if (colon == std::string_view::npos || close == std::string_view::npos || colon > close) {
        return problem = "malformed [condition:text] in the shape", false;
      }
      // A dropped part is not looked into, so its slots need no value. A kept part is filled by
      // recursion into the same out; parts cannot nest, as the first ] closes one.
      if (source.condition(shape.substr(i + 1, colon - i - 1)) &&
          !fillInto(shape.substr(colon + 1, close - colon - 1), source, out, problem)) {
        return false;
      }
      i = close;
    } else if (c == '}' || c == ']') {
      return problem = std::string("stray ") + c + " in the shape", false;
    } else {
      out += c;
    }
  }
  return true;
}

}  // namespace

std::optional<std::string> fillShape(std::string_view shape, const ShapeSource& source, std::string& problem) {
  std::string out;
  if (!fillInto(shape, source, out, problem)) return std::nullopt;
  return out;
}

}  // namespace tessaly
