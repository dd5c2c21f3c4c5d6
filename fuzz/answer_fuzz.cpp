// libFuzzer target: the answer handler. The first byte picks the command whose answer this is,
// the second how far this run's account has come; the rest is the answer's body, handled as
// the network would hand it over, with the follow-up commands it starts sent to the scripted
// transport. Whatever the body, nothing crashes or hangs; the progress list stays sound and the
// counters agree with it; a device secret taken is well formed and never left in the text the
// game keeps of the answer; the record the answer leaves saves and reads back the same.
#include <cstddef>
#include <cstdint>
#include <string>

#include "base/process_flags.h"
#include "effects/effects_state.h"
#include "fuzz_game.h"
#include "online/db_answer.h"
#include "online/db_commands.h"
#include "online/db_request.h"
#include "online/device_secret.h"
#include "online/online_state.h"
#include "runtime/core/loop.h"
#include "state/gamer_fields.h"
#include "state/progress_list.h"
#include "state/records_state.h"
#include "state/saved_files.h"

using namespace tessaly;

namespace {

constexpr std::string_view kKeptSecret = "00112233445566778899aabbccddeeff00112233445566778899aabbccddeeff";

// A device in the middle of a game, as `account` (bit by bit) describes its account.
void playerOnDevice(std::uint8_t account) {
  setUnsetGamerVariables();
  G.deviceID = "fuzz-device";
  G.DB_id = (account & 1) ? "12" : "0";
  if (account & 2) G.registration = 1;
  if (account & 4) onlineState.noDBrecordYet = "YES";
  if (account & 8) effectsState.isAndroid = 1;
  if (account & 16) processFlags.restoringGame = true;
  if (account & 32) G.createdServerRecord = 1;
  if (account & 64) keepDeviceSecret(serverAddress(), std::string(kKeptSecret));
  for (const char* verse : {"1:1:1", "43:3:16", "66:22:21"}) P.add(verse);
  C.recount(P);
  recordsState.countedVerses = C.total();
  saveGame();
  saveProgress();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  rt::Runtime& game = fuzz::freshGame(true);  // no timer or request of an earlier input is left
  playerOnDevice(data[1]);
  const int position = 1 + data[0] % static_cast<int>(kDBCommands.size());
  const std::string body(reinterpret_cast<const char*>(data) + 2, size - 2);
  const auto secretBefore = heldDeviceSecret();

  handleDBAnswer(position, body, serverAddress());
  game.loop().advance(50);  // the follow-up commands are built and sent

  for (const std::string& verse : P) {
    if (!parseVerseText(verse)) fuzz::fail("the progress list holds what is not a verse");
  }
  if (!fuzz::countersAgreeWithList()) fuzz::fail("the counters disagree with the list");
  if (const auto secret = heldDeviceSecret(); secret != secretBefore) {
    if (!secret || !isDeviceSecret(*secret)) fuzz::fail("a malformed device secret was kept");
    if (onlineState.dbWebListenerString.find(*secret) != std::string::npos)
      fuzz::fail("the secret is left in the answer text");
  }
  const nlohmann::json record = gamerRecordToJson(G);
  if (!saveGame()) fuzz::fail("the record cannot be saved");
  resetSavedState();
  loadGame();
  if (gamerRecordToJson(G) != record) fuzz::fail("the record the answer left reads back different");
  return 0;
}
