#pragma once
// Sharing a link to the game on Facebook. The callback hears once whether the post was made.
#include <functional>
#include <string>

namespace tessaly {

void shareOnFacebook(std::function<void(bool shared)> callback, const std::string& text);

}  // namespace tessaly
