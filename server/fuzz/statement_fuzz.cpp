// libFuzzer target: the statement recogniser takes any bytes without crashing, and what it
// accepts is exactly a form of the game with one value per parameter (a form scoped to its
// caller takes one parameter more, the caller's secret hash, which the access guard binds).
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "server/statement_forms.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string why;
  const auto found = tessaly::server::recogniseStatement(text, why);
  if (!found) return 0;
  std::size_t parameters = 0;
  for (const std::size_t n : found->form->parameterCounts) parameters += n;
  const std::size_t bound = found->values.size() + (found->form->scopedToCaller ? 1 : 0);
  if (parameters != bound || found->form->roles.size() != found->values.size()) std::abort();
  return 0;
}
