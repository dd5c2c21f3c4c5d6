/*
 * Reads a loosely typed answer value as a number or as text: "12" and 12 both give the number 12
 * or the text "12", while null, booleans, lists and objects give none.
 */
#include "online/answer_values.h"

#include "online/db_text.h"

namespace tessaly {

std::optional<double> answerNumber(const std::optional<nlohmann::json>& value) {
  if (!value) return std::nullopt;
  if (value->is_number()) return value->get<double>();
  if (value->is_string()) return readNumber(value->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> answerText(const std::optional<nlohmann::json>& value) {
  if (!value) return std::nullopt;
  if (value->is_string()) return value->get<std::string>();
  if (value->is_number()) return dbNumberText(value->get<double>());
  return std::nullopt;
}

}  // namespace tessaly
