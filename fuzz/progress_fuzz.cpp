// libFuzzer target: progress.json beside counters of zeros. Whatever the list holds, the load
// neither crashes nor hangs; a file that is not taken whole is kept aside byte for byte; the
// counters agree with the list; the list and counters save and reload the same, and the second
// load finds nothing to repair.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "base/bounded_json.h"
#include "fuzz_game.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/saved_files.h"

using namespace tessaly;

namespace {

const std::string kZeroCounters = nlohmann::json(std::vector<int>(kBooks, 0)).dump();

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::freshGame();
  fuzz::writeDocument(kProgressFile, bytes);
  fuzz::writeDocument(kCountersFile, kZeroCounters);

  loadProgress();
  const nlohmann::json parsed = parseBoundedJson(bytes);
  const bool takenWhole = parsed.is_array() && parsed.size() == P.size();
  if (!takenWhole && !fuzz::keptAsideWith(kProgressFile, bytes)) {
    fuzz::fail("a progress.json that was not taken whole is not kept aside");
  }
  if (!fuzz::countersAgreeWithList()) fuzz::fail("the counters disagree with the list after loading");
  if (recordsState.countedVerses != C.total()) fuzz::fail("V.countedVerses is not the counters' total");

  const std::vector<std::string> list = P.entries();
  const auto counts = *C.values();
  if (!saveProgress()) fuzz::fail("the list cannot be saved");
  const auto keptBefore = fuzz::documentsStartingWith("");
  resetSavedState();
  loadProgress();
  if (P.entries() != list || !C.exists() || *C.values() != counts) fuzz::fail("the saved list reads back different");
  if (fuzz::documentsStartingWith("") != keptBefore) fuzz::fail("a saved list is kept aside");
  return 0;
}
