/*
 * Compares a text with its stored golden copy, or overwrites the copy when the environment asks
 * for it. On a difference the actual text is saved in the build folder and the failure carries a
 * short line diff. That diff trims the equal lines at both ends and shows what is left of each
 * side.
 */
#include "support/golden.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "runtime/core/files.h"

namespace tessaly::testing {

namespace {

constexpr std::size_t kShownLines = 8;  // of each side, in a failure message

std::vector<std::string> lines(const std::string& text) {
  std::vector<std::string> out;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) out.push_back(line);
  return out;
}

// The block that differs between the first and the last differing line, as "-" golden and
// "+" actual lines with their line numbers, a few of each.
std::string shortDiff(const std::string& golden, const std::string& actual) {
  // Golden "a b c" against actual "a x c", one letter a line, gives head 1 and tail 1, so only
  // "-2: b" and "+2: x" are shown.
  const auto a = lines(golden), b = lines(actual);
  std::size_t head = 0;
  while (head < a.size() && head < b.size() && a[head] == b[head]) ++head;
  // The tail may not reach back into the lines the head already matched. With two equal lines
  // against three, head is 2 and tail stays 0, so the added third line is still shown.
  std::size_t tail = 0;
  while (tail < a.size() - head && tail < b.size() - head && a[a.size() - 1 - tail] == b[b.size() - 1 - tail]) ++tail;
  std::string out;
  auto side = [&](const std::vector<std::string>& v, const char* mark) {
    const std::size_t end = v.size() - tail;
    for (std::size_t i = head; i < end && i < head + kShownLines; ++i) {
      out += mark + std::to_string(i + 1) + ": " + v[i] + "\n";
    }
    if (end > head + kShownLines)
      out += std::string(mark) + "… " + std::to_string(end - head - kShownLines) + " more lines\n";
  };
  side(a, "-");
  side(b, "+");
  return out;
}

}  // namespace

void expectGolden(const std::string& name, const std::string& actual) {
  const std::filesystem::path golden = std::filesystem::path(TESSALY_GOLDENS_DIR) / name;
  // Unset, empty and "0" all mean compare.
  if (const char* update = std::getenv("TESSALY_UPDATE_GOLDENS"); update && *update && std::string(update) != "0") {
    ASSERT_EQ(rt::writeWholeFileAtomic(golden, actual), "");
    return;
  }
  const std::optional<std::string> expected = rt::readWholeFile(golden);
  // A missing golden is an empty optional, which equals no string, so even an empty actual text
  // fails until its golden exists.
  if (expected == actual) return;
  const std::filesystem::path written = std::filesystem::path(TESSALY_BINARY_DIR) / "goldens" / name;
  std::filesystem::create_directories(written.parent_path());
  const std::string error = rt::writeWholeFileAtomic(written, actual);
  ADD_FAILURE() << name << (expected ? " differs from its golden (" : " has no golden yet (") << golden.string()
                << "):\n"
                << shortDiff(expected.value_or(""), actual) << "the actual text is in "
                << (error.empty() ? written.string() : "no file: " + error)
                << "\nafter an intended change, scripts/update-goldens rewrites the goldens";
}

}  // namespace tessaly::testing
