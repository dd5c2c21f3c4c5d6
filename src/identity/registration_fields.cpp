/*
 * Checks the registration form one field at a time and saves each accepted value to the gamer
 * record at once. checkAndSaveField trims the typed text, lets checkAndStore test and store it by
 * field name, writes the tidied text back and reports an error to both player and caller. An empty
 * result means no error, and a field name that matches none of the cases gives the same result
 * without storing anything.
 */
#include "identity/registration_fields.h"

#include <algorithm>

#include "base/alerts.h"
#include "base/diagnostics.h"
#include "identity/identity_state.h"
#include "online/access_db.h"
#include "runtime/native/native.h"
#include "runtime/runtime.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly {

namespace {

constexpr std::size_t kShortestNickname = 4;  // bytes

std::string trimmedOfSpaces(const std::string& text) {
  // Once one non-space is found, the search from the end must succeed too. For "  Ann " the ends
  // are 2 and 4, so 4 - 2 + 1 = 3 characters are kept.
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// ASCII letters only: the rest of an address (and any other script) stays as typed.
std::string lowerCased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
  });
  return text;
}

bool looksLikeAnEmail(const std::string& text) {
  // Only a rough test: one "@", one "." and no space, in whatever order, so "a.b@c" passes.
  return !text.empty() && text.find('@') != std::string::npos && text.find('.') != std::string::npos &&
         text.find(' ') == std::string::npos;
}

bool isBadWord(const std::string& text) {
  return std::find(identityState.badWords.begin(), identityState.badWords.end(), text) != identityState.badWords.end();
}

void store(GamerField& field, const std::string& text) {
  field = text;
  saveGame();
}

std::optional<std::string> checkAndStore(const std::string& fieldName, std::string& text) {
  // Checked before the length, so a listed three-letter word gets this message and not the one
  // about 4 characters.
  if (fieldName == "Nickname" && isBadWord(text))
    return "Sorry, we cannot accept an inappropriate word. Please try again.";
  if (fieldName == "First Name") {
    if (text.empty()) return "Your First Name cannot be blank";
    store(G.firstName, text);
  } else if (fieldName == "Last Name") {
    if (text.empty()) return "Your Last Name cannot be blank";
    store(G.lastName, text);
  } else if (fieldName == "Nickname") {
    if (text.empty()) return "Your Nickname cannot be blank";
    if (text.size() < kShortestNickname) return "Your Nickname must have at least 4 characters";
    store(G.nickName, text);
  } else if (fieldName == "Email Address") {
    text = lowerCased(text);
    if (!looksLikeAnEmail(text)) return "You must type a valid Email Address";
    store(G.email, text);
  } else if (fieldName == "Confirm Email") {
    // Lower-cased by the same function as the address, so the two stored values can't differ by
    // ASCII capitals alone.
    text = lowerCased(text);
    store(G.emailConfirmation, text);
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> checkAndSaveField(const std::string& fieldName, rt::TextField& textField) {
  std::string text = trimmedOfSpaces(textField.text());
  const std::optional<std::string> error = checkAndStore(fieldName, text);
  // Written back even after an error, so the field shows the text that was actually checked:
  // trimmed and, for the e-mail fields, in lower case.
  textField.setText(text);
  if (error) {
    zprint('R', "checkAndSaveField ", fieldName, ": ", *error);
    showAlert("Message", *error, {"Okay"});
  }
  return error;
}

std::shared_ptr<rt::TextField> createField(double x, double y, double width, double height) {
  auto field = rt::app().native().newTextField(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                               static_cast<float>(height));
  field->setMaxLength(kMaxFieldCharacters);
  return field;
}

void sendRegistrationInfo() { sendCommandAfter(1, "sendRegistrationInfo"); }

}  // namespace tessaly
