/*
 * Cuts a full name into the record's three names. Only plain spaces separate words, and the
 * initial is taken as a whole UTF-8 character.
 */
#include "identity/player_names.h"

namespace tessaly {

std::string firstCharacter(std::string_view text) {
  if (text.empty()) return {};
  // Bytes of the form 10xxxxxx continue a character: "É" is C3 89, so the length grows to 2.
  std::size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[length]) & 0xC0) == 0x80) ++length;
  return std::string(text.substr(0, length));
}

PlayerNames namesFromFacebook(std::string_view fullName) {
  const auto begin = fullName.find_first_not_of(' ');
  if (begin == std::string_view::npos) return {};
  fullName = fullName.substr(begin, fullName.find_last_not_of(' ') - begin + 1);
  // The ends are already trimmed, so a space found here has a word on both sides and the last name
  // cannot come out empty.
  const auto firstSpace = fullName.find(' ');
  if (firstSpace == std::string_view::npos) return {std::string(fullName), "", std::string(fullName)};
  const std::string first(fullName.substr(0, firstSpace));
  const std::string last(fullName.substr(fullName.rfind(' ') + 1));
  return {first, last, first + " " + firstCharacter(last)};
}

}  // namespace tessaly
