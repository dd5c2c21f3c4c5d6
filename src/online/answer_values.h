#pragma once
// Values of the server's answers as the game reads them. The server sends what the database
// holds, usually as text ("12"), sometimes as a JSON number; both read the same here.
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace tessaly {

// The number a value reads as, or none (absent, not a number).
std::optional<double> answerNumber(const std::optional<nlohmann::json>& value);
// The value as text (a number in its shortest form), or none when absent or of another kind.
std::optional<std::string> answerText(const std::optional<nlohmann::json>& value);

}  // namespace tessaly
