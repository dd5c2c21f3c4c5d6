// libFuzzer target: the literal reader and the UTF-8 check take any bytes without crashing; a
// literal read back moves past its closing quote and no further than the text.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "server/sql_literal.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  tessaly::server::isWellFormedUtf8(text);
  std::size_t pos = 0;
  const auto value = tessaly::server::readClientLiteral(text, pos);
  if (value ? (pos < 2 || pos > text.size() || text[pos - 1] != '\'' || value->size() > pos) : pos != 0) std::abort();
  return 0;
}
