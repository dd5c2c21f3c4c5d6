#pragma once
// Every value that goes into a statement passes through here, so no text a player types
// (names, nickname, e-mail) can change what a statement does.
#include <string>
#include <string_view>

namespace tessaly {

// MySQL's escaping of a string literal's contents, as mysql_real_escape_string does it for a
// utf8mb4 connection: backslash, both quotes, NUL, line feed, carriage return and Ctrl-Z each
// become a backslash sequence; every other byte stays as it is.
std::string escapeSqlString(std::string_view text);

// The text as a whole quoted literal: '…' around its escaped contents.
std::string sqlStringLiteral(std::string_view text);

}  // namespace tessaly
