/*
 * Changes the shared ranking state and logs it, doing neither when the value is already the one
 * asked for.
 */
#include "online/ranking_flag.h"

#include "base/diagnostics.h"
#include "online/online_state.h"

namespace tessaly {

void setRankingFlag(const std::string& value, const std::string& origin) {
  if (onlineState.gettingRanking == value) return;
  onlineState.gettingRanking = value;
  zprint('D', "Setting V.gettingRanking to:", value.empty() ? "none" : value, " from ", origin);
}

}  // namespace tessaly
