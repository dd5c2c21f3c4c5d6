#pragma once
// Reading back the string literals the client writes into its statements. Only the client's
// own form is accepted: a single-quoted literal whose backslash sequences are exactly those of
// its escaping (src/online/sql_escape.h), and in which the bytes it always escapes never
// appear raw. Anything else in a literal — a doubled quote, another backslash sequence, a raw
// line feed — is not the client's and makes the statement foreign.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly::server {

// The value of the literal that opens at `pos` (on its quote); `pos` moves past the closing
// quote. None, with `pos` unchanged, when no literal of the client's form starts there.
std::optional<std::string> readClientLiteral(std::string_view text, std::size_t& pos);

// True when the text is well-formed UTF-8 (no overlong forms, no surrogates, nothing past
// U+10FFFF): what the client sends, and what the database and the JSON answer can carry.
bool isWellFormedUtf8(std::string_view text);

}  // namespace tessaly::server
