/*
 * Turns a server answer's text into a DBAnswer and drives what follows. Secrets and transfer codes
 * are masked in the text before it is logged or stored, while the decoded JSON keeps them for the
 * branch. The command's branch runs first, then the completion function stored for its position,
 * which also runs when the text was unreadable. getDBfieldResponse lets branches read single
 * columns out of a result.
 */
#include "online/db_answer.h"

#include "base/bounded_json.h"
#include "base/diagnostics.h"
#include "online/answer_branches.h"
#include "online/db_commands.h"
#include "online/device_secret.h"
#include "online/online_state.h"

namespace tessaly {

// An empty list or object counts as empty, but a number or boolean does not, even 0 or false.
bool DBAnswer::resultNotEmpty() const {
  if (result.is_array() || result.is_object() || result.is_string()) return !result.empty();
  return resultPresent();
}

namespace {

// Keeps a secret the answer hands out (only createRecord and getDB_id do) and returns the
// answer's text with the secret masked, for the log and the listener string.
std::string takeDeviceSecret(int position, const nlohmann::json& decoded, std::string text, const std::string& server) {
  if (!decoded.is_object()) return text;
  const auto found = decoded.find("deviceSecret");
  if (found == decoded.end() || !found->is_string()) return text;
  const std::string secret = found->get<std::string>();
  // An empty search text would match at every position and the loop would never end.
  if (!secret.empty()) {
    for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at)) {
      text.replace(at, secret.size(), "(device secret)");
    }
  }
  const bool handsOut = position == dbPosition("createRecord") || position == dbPosition("getDB_id");
  // The text is already masked by now, so a secret that is refused stays out of the log too.
  if (!handsOut) {
    zprint('D', "a device secret in the answer of ", dbCommandAt(position).name, " was not taken");
  } else if (!isDeviceSecret(secret)) {
    zprint('D', "the device secret in the answer of ", dbCommandAt(position).name, " is not 64 hex digits");
  } else {
    keepDeviceSecret(server, secret);
  }
  return text;
}

// A long answer's beginning is enough for the log; copied whole, a whole Bible of rows costs the
// frame a few milliseconds more.
std::string logged(const std::string& text) {
  constexpr std::size_t kShown = 2000;
  // An answer of 5000 bytes is logged as its first 2000 followed by its full size.
  if (text.size() <= kShown) return text;
  return text.substr(0, kShown) + "… (" + std::to_string(text.size()) + " bytes)";
}

// A transfer code the answer hands out goes to the screen that shows it, never to the log.
std::string maskTransferCode(int position, const nlohmann::json& decoded, std::string text) {
  if (position != dbPosition("createTransferCode") || !decoded.is_object()) return text;
  const auto result = decoded.find("result");
  // The code is expected in the first column of the first data row: in [["code"],["AB12"]] it is
  // AB12. Each step is checked before indexing, since the server's shape is not guaranteed.
  if (result == decoded.end() || !result->is_array() || result->size() < 2 || !(*result)[1].is_array() ||
      (*result)[1].empty() || !(*result)[1][0].is_string()) {
    return text;
  }
  const std::string code = (*result)[1][0].get<std::string>();
  if (code.empty()) return text;
  for (auto at = text.find(code); at != std::string::npos; at = text.find(code, at)) {
    text.replace(at, code.size(), "(transfer code)");
  }
  return text;
}

}  // namespace

bool handleDBAnswer(int position, const std::string& answerText, const std::string& server) {
  return handleDecodedDBAnswer(position, answerText, parseBoundedJson(answerText), server);
}

bool handleDecodedDBAnswer(int position, const std::string& answerText, nlohmann::json decoded,
                           const std::string& server) {
  // Both helpers read the decoded JSON but change only the text, so the masks add up and the
  // branch still receives the real transfer code.
  const std::string text = maskTransferCode(position, decoded, takeDeviceSecret(position, decoded, answerText, server));
  onlineState.dbWebListenerString = text;
  bool branchRan = false;
  bool succeeded = false;
  // Checked before the JSON: an answer with this text runs no branch and returns false, whatever
  // its success field says.
  if (text.find("InvalidChecksumException") != std::string::npos) {
    zprint('D', "InvalidChecksumException in the answer of ", dbCommandAt(position).name, ": ", text);
  } else if (decoded.is_object()) {
    DBAnswer answer;
    // Only a JSON true counts; 1 or "true" reads as failure.
    if (const auto s = decoded.find("success"); s != decoded.end()) answer.success = s->is_boolean() && s->get<bool>();
    if (const auto r = decoded.find("result"); r != decoded.end()) answer.result = std::move(*r);
    if (const auto e = decoded.find("error"); e != decoded.end() && e->is_string())
      answer.error = e->get<std::string>();
    zprint('D', "Answer of ", dbCommandAt(position).name, ": ", logged(text));
    succeeded = answer.success;
    runAnswerBranch(position, answer);
    branchRan = true;
  } else {
    zprint('D', "Answer of ", dbCommandAt(position).name, " is not a JSON object: ", logged(text));
  }
  // The restore branch ends by restarting the game; nothing of this start may run after it.
  if (branchRan && position == dbPosition("restoreDeviceRecord")) return succeeded;
  const auto stored = onlineState.afterAccessingDBgoHere.find(position);
  if (stored != onlineState.afterAccessingDBgoHere.end() && stored->second) {
    // Calling a copy keeps the function alive if it sends the same command again and so overwrites
    // its own slot.
    const auto onComplete = stored->second;  // the call may replace the stored function
    onComplete();
  }
  return succeeded;
}

// Rows count from 1, so the default row 2 is index 1, the first data row. For
// [["id","email"],["7",null]], "id" gives "7" and "email" gives none. A row whose first column is
// null counts as missing altogether.
std::optional<nlohmann::json> getDBfieldResponse(std::string_view fieldName, const nlohmann::json& result, int row) {
  const auto index = static_cast<std::size_t>(row - 1);
  // Row 0 would wrap to a huge index; the row >= 1 test rejects it before the index is used.
  const bool rowsThere = result.is_array() && !result.empty() && result[0].is_array() && !result[0].empty() &&
                         row >= 1 && index < result.size() && result[index].is_array() && !result[index].empty() &&
                         !result[index][0].is_null();
  if (rowsThere) {
    const auto& names = result[0];
    for (std::size_t column = 0; column < names.size(); ++column) {
      if (!names[column].is_string() || names[column].get<std::string>() != fieldName) continue;
      // A row may be shorter than the list of names, so the column is checked against the row
      // itself.
      if (column < result[index].size() && !result[index][column].is_null()) {
        const nlohmann::json& value = result[index][column];
        zprint('D', "field:", fieldName, "=", value.is_string() ? value.get<std::string>() : value.dump());
        return value;
      }
      break;
    }
  }
  zprint('D', "ERROR - COULD NOT FIND field:", fieldName);
  return std::nullopt;
}

}  // namespace tessaly
