#pragma once
#include <string>
#include <string_view>

namespace tessaly {

// The text encoded for a URL query value: ASCII letters, digits and the hyphen stay, a space
// becomes "+", a line feed becomes %0D%0A, every other byte becomes %XX (upper-case hex).
std::string urlencode(std::string_view text);

}  // namespace tessaly
