#pragma once
// Reading JSON that comes from outside (saved files, settings, server answers). Values are
// copied and destroyed recursively, so a text nested thousands deep would take the stack
// down; every such text is read through here, and one nested deeper than any file or answer
// of the game ever is counts as not JSON.
#include <nlohmann/json.hpp>
#include <string_view>

namespace tessaly {

inline constexpr int kMaxJsonNesting = 64;

// The JSON of `text`; discarded when it is not JSON or nests deeper than `maxNesting`.
nlohmann::json parseBoundedJson(std::string_view text, int maxNesting = kMaxJsonNesting);

}  // namespace tessaly
