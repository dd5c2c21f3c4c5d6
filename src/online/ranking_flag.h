#pragma once
#include <string>

namespace tessaly {

// Sets onlineState.gettingRanking (empty for none, "preparingforbusy" or "busy") when it differs, and
// logs the change with `origin`, who asked for it.
void setRankingFlag(const std::string& value, const std::string& origin);

}  // namespace tessaly
