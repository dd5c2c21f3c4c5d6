/*
 * An equal value returns before the log line, so callers may repeat a value without filling the
 * log.
 */
#include "online/ranking_flag.h"

#include "base/diagnostics.h"
#include "base/variables.h"

namespace tessaly {

void setRankingFlag(const std::string& value, const std::string& origin) {
  if (V.gettingRanking == value) return;
  V.gettingRanking = value;
  zprint('D', "Setting V.gettingRanking to:", value.empty() ? "none" : value, " from ", origin);
}

}  // namespace tessaly
