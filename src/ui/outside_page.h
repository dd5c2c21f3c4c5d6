#pragma once
// Pages outside the game (the other game's store page, the terms, the support portal). Their
// addresses are deployment settings; they open in the browser through rt::Native::openURL,
// which takes only http, https and mailto addresses.
#include <string>

#include "base/setting_table.h"

namespace tessaly {

// Opens the address in setting `key` followed by `suffix`. An address that is not set or is
// refused tells the player in an alert instead; returns whether the browser was asked.
bool openOutsidePage(TextSetting key, const std::string& suffix = {});

}  // namespace tessaly
