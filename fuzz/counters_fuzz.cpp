// libFuzzer target: counters.json beside a sound progress list. Whatever the counters hold, the
// load neither crashes nor hangs and ends with counters that agree with the list; counters that
// are not taken are kept aside byte for byte; what the load ends with saves and reloads the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bounded_json.h"
#include "fuzz_game.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/saved_files.h"

using namespace tessaly;

namespace {

constexpr std::string_view kList = R"(["1:1:1","1:1:2","19:23:1","43:3:16","43:3:17","66:22:21"])";

// Whether `parsed` is the 66 counts of kList's verses, as a sound counters.json holds them.
bool countsOfList(const nlohmann::json& parsed) {
  BookCounters fromList;
  fromList.recount(P);
  if (!parsed.is_array() || parsed.size() != kBooks) return false;
  for (int b = 0; b < kBooks; ++b) {
    const auto& n = parsed[static_cast<std::size_t>(b)];
    if (!n.is_number() || n.get<double>() != (*fromList.values())[static_cast<std::size_t>(b)]) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::freshGame();
  fuzz::writeDocument(kProgressFile, kList);
  fuzz::writeDocument(kCountersFile, bytes);

  loadProgress();
  if (P.size() != 6) fuzz::fail("the list was not read whole");
  if (!fuzz::countersAgreeWithList()) fuzz::fail("the counters disagree with the list after loading");
  if (recordsState.countedVerses != C.total()) fuzz::fail("V.countedVerses is not the counters' total");
  if (!countsOfList(parseBoundedJson(bytes)) && !fuzz::keptAsideWith(kCountersFile, bytes)) {
    fuzz::fail("counters that were not taken are not kept aside");
  }

  const auto counts = *C.values();
  const auto keptBefore = fuzz::documentsStartingWith("");
  resetSavedState();
  loadProgress();
  if (!C.exists() || *C.values() != counts) fuzz::fail("the counters read back different");
  if (fuzz::documentsStartingWith("") != keptBefore) fuzz::fail("sound counters are kept aside");
  return 0;
}
