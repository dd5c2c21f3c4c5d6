#pragma once
// Names that come from a sign-in service, turned into the gamer record's three names.
#include <string>
#include <string_view>

namespace tessaly {

struct PlayerNames {
  std::string firstName, lastName, nickName;
};

// A Facebook name: with a space, the first word, the last word, and the first word with the
// last word's initial ("Mary Ann Smith" → Mary, Smith, "Mary S"); without one, the whole name
// as first name and nickname and no last name. Spaces around the name are ignored.
PlayerNames namesFromFacebook(std::string_view fullName);

// The first character of a UTF-8 text (all its bytes), or "" for an empty text.
std::string firstCharacter(std::string_view text);

}  // namespace tessaly
