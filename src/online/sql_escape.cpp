/*
 * Builds a quoted literal byte by byte, so O'Neil comes out as 'O\'Neil'.
 */
#include "online/sql_escape.h"

namespace tessaly {

std::string escapeSqlString(std::string_view text) {
  std::string out;
  // Room for one escape in eight bytes plus two; a text with more escapes just makes the string
  // grow.
  out.reserve(text.size() + text.size() / 8 + 2);
  for (const char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '\'': out += "\\'"; break;
      case '"': out += "\\\""; break;
      case '\0': out += "\\0"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\x1a': out += "\\Z"; break;
      default: out += c;
    }
  }
  return out;
}

std::string sqlStringLiteral(std::string_view text) { return "'" + escapeSqlString(text) + "'"; }

}  // namespace tessaly
