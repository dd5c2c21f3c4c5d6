#pragma once
// The checks of the e-mail registration screen: each entry is trimmed, checked and stored in
// the gamer record, or refused with a message the player sees in an alert.
#include <memory>
#include <optional>
#include <string>

namespace rt {
class TextField;
}

namespace tessaly {

// The most characters a registration field holds. Names and e-mail addresses of real people
// fit easily (an address is at most 254 bytes by the mail standard, a few characters more
// than this allows only in theory); anything longer is a paste gone wrong.
inline constexpr std::size_t kMaxFieldCharacters = 100;

// Checks one entry of the field named `fieldName` (an entry of identityState.inquiryEmailList) and stores
// it in G; the trimmed (and for e-mails lower-cased) text is written back into the field.
// Returns the error shown to the player, or nothing.
std::optional<std::string> checkAndSaveField(const std::string& fieldName, rt::TextField& textField);
// A native single-line text field at that place and size, holding at most kMaxFieldCharacters.
std::shared_ptr<rt::TextField> createField(double x, double y, double width, double height);
// Sends the player's names, nickname and e-mail to the server 1 ms later.
void sendRegistrationInfo();

}  // namespace tessaly
