#pragma once
// A saved file that cannot be read as what it should hold is never overwritten: it is renamed
// beside itself, "<name>.<reason>-<UTC date and time>", with "-2", "-3", … when that name is
// taken, so that every earlier kept copy survives.
#include <optional>
#include <string>
#include <string_view>

namespace tessaly {

// The name the documents file was kept under, or nothing when it could not be renamed.
std::optional<std::string> keepAside(std::string_view name, std::string_view reason);

}  // namespace tessaly
