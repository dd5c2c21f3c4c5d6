#pragma once
// How numbers are written into statements and read back from texts.
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// Decimal text with at most 14 significant digits and no trailing zeros (printf's %.14g).
std::string dbNumberText(double value);

// The number a whole text reads as (surrounding spaces allowed), or none.
std::optional<double> readNumber(std::string_view text);

// The number formed by the digits and points of the text ("1,234.50" gives 1234.5), or 0
// when they do not form one ("1.2.3", no digits at all).
double makeStringIntoDecimalNumber(std::string_view text);

// Characters of a UTF-8 text (not bytes).
std::size_t characterCount(std::string_view text);

}  // namespace tessaly
