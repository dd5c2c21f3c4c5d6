#pragma once
// The server's answers: a JSON object with `success` and `result`. For a reading statement
// `result` is a list of rows, the first being the column names; rows are counted from 1, so
// the data rows are 2, 3, … A JSON null counts as absent.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

struct DBAnswer {
  bool success = false;
  nlohmann::json result;  // null when the answer had none
  std::string error;      // the server's reason when it did not run the statement

  bool resultPresent() const { return !result.is_null(); }
  bool resultNotEmpty() const;
};

// Handles the answer text of one request of the command at `position`, sent to the server at
// `server`: the command's branch (answer_branches.h), then the completion function stored for
// the position. True when the text was an answer with success.
bool handleDBAnswer(int position, const std::string& text, const std::string& server);
// The same for a text already parsed (`decoded` is discarded when it is not JSON).
bool handleDecodedDBAnswer(int position, const std::string& text, nlohmann::json decoded, const std::string& server);

// The value of column `fieldName` in answer row `row` of a `result`, or none.
std::optional<nlohmann::json> getDBfieldResponse(std::string_view fieldName, const nlohmann::json& result, int row = 2);

}  // namespace tessaly
