// libFuzzer target: game.json. Whatever the file holds, the start neither crashes nor hangs; a
// file that is not taken as the record is kept aside byte for byte; the record the start ends
// with saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "base/bounded_json.h"
#include "fuzz_game.h"
#include "state/gamer_fields.h"
#include "state/saved_files.h"

using namespace tessaly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  fuzz::freshGame();
  fuzz::writeDocument(kGameFile, bytes);

  loadGame();
  if (!parseBoundedJson(bytes).is_object() && !fuzz::keptAsideWith(kGameFile, bytes)) {
    fuzz::fail("a game.json that was not taken is not kept aside");
  }
  setUnsetGamerVariables();
  const nlohmann::json started = gamerRecordToJson(G);
  if (!saveGame()) fuzz::fail("the record cannot be saved");

  const auto keptBefore = fuzz::documentsStartingWith(kGameFile);
  resetSavedState();
  loadGame();
  if (gamerRecordToJson(G) != started) fuzz::fail("the saved record reads back different");
  if (fuzz::documentsStartingWith(kGameFile) != keptBefore) fuzz::fail("a saved record is kept aside");
  return 0;
}
