#include "online/answer_intake.h"

#include <memory>

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "online/db_answer.h"
#include "online/db_commands.h"
#include "online/online_state.h"
#include "runtime/core/off_loop.h"
#include "runtime/runtime.h"

namespace tessaly {

namespace {

// Each verse of the Bible once, as a restore reads it back: 31,102 rows of an id, the device id
// and the verse text, about 64 bytes each.
constexpr std::size_t kWholeProgress = 4 * 1024 * 1024;
// 41 rows of the ranking's eight columns, each at most 255 characters of up to six bytes in JSON.
constexpr std::size_t kRankingRows = 1024 * 1024;
// One row of every column of a player, or a count, a sum, an id.
constexpr std::size_t kOneRow = 256 * 1024;

}  // namespace

std::size_t answerLimit(int position) {
  switch (position) {
    case dbPosition("restoreProgress"): return kWholeProgress;
    case dbPosition("rankPlayersAndReturnMyRank"):
    case dbPosition("getTopPlayer"):
    case dbPosition("get6playersAbove"):
    case dbPosition("get2playersBelow"):
    case dbPosition("rankPlayersAndGetRange"):
    case dbPosition("getTopPlayerFromCronRank"): return kRankingRows;
    default: return kOneRow;
  }
}

void takeDBAnswer(int position, std::string text, const std::string& server,
                  std::function<void(bool answered)> handled) {
  if (text.size() > answerLimit(position)) {
    zprint('D', "the answer of ", dbCommandAt(position).name, " is ", text.size(), " bytes, more than the ",
           answerLimit(position), " it may be: it counts as no answer");
    text.clear();
  }
  // An answer that comes while a longer one is being read waits for it, so that the order holds.
  if (text.size() <= kAnswerParsedOnTheLoop && onlineState.answersReadOffTheLoop == 0) {
    const bool answered = handleDBAnswer(position, text, server);
    if (handled) handled(answered);
    return;
  }
  ++onlineState.answersReadOffTheLoop;
  auto shared = std::make_shared<const std::string>(std::move(text));
  rt::app().offLoop().run<std::shared_ptr<nlohmann::json>>(
      [shared] { return std::make_shared<nlohmann::json>(parseBoundedJson(*shared)); },
      [position, shared, server, handled = std::move(handled)](std::shared_ptr<nlohmann::json> decoded) {
        if (onlineState.answersReadOffTheLoop > 0) --onlineState.answersReadOffTheLoop;
        const bool answered = handleDecodedDBAnswer(position, *shared, std::move(*decoded), server);
        if (handled) handled(answered);
      });
}

}  // namespace tessaly
