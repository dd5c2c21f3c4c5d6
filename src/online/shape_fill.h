#pragma once
// Turns a statement shape (db_commands.h) into the statement text: every {value} becomes an
// escaped string literal, every {#count} its digits, every [cond:…] part is kept or dropped.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

namespace tessaly {

using SlotValue = std::variant<std::string, double>;  // a text, or a number written with %.14g

struct ShapeSource {
  std::function<std::optional<SlotValue>(std::string_view name)> value;
  std::function<bool(std::string_view condition)> condition;
};

// The statement, or none with `problem` telling why (a malformed shape, an unknown name, a
// count that is not a whole number).
std::optional<std::string> fillShape(std::string_view shape, const ShapeSource& source, std::string& problem);

}  // namespace tessaly
