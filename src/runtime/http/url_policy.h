#pragma once
// Which addresses the game may reach: HTTPS anywhere, plain HTTP only to this machine (a
// local server during development), nothing else.
#include <string>

namespace rt {

// Empty when the address may be requested, else the reason it is refused.
std::string refuseUrl(const std::string& url);
// True when the address names this machine (localhost, 127.x, [::1]).
bool isLoopbackUrl(const std::string& url);

}  // namespace rt
