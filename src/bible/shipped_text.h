#pragma once
// What the player is told about the text in each translation slot: the slot keeps its name
// ("NASB", "KJV") in the record and on the toggle, but the words shown are the ones we ship.
#include <string>
#include <string_view>

namespace tessaly {

// The notice under the splash: "Scripture text based on the World English Bible (public domain)."
std::string shippedTextNotice(std::string_view translation);
// The short name after a reference: "WEB" or "KJV".
std::string shippedTextShortName(std::string_view translation);

}  // namespace tessaly
