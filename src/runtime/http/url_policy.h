#pragma once
// Which addresses the game may reach: HTTPS anywhere, plain HTTP only to this machine (a
// local server during development), nothing else.
#include <string>

namespace rt {

// Empty when the address may be requested, else the reason it is refused.
std::string refuseUrl(const std::string& url);
// Empty when a redirect from `from` may lead to `to`, else the reason it is refused: `to`
// passes refuseUrl, carries no user name or password, and reaches this machine only from an
// address on this machine (a server elsewhere cannot send the game to a local service).
std::string refuseRedirect(const std::string& from, const std::string& to);
// True when the address names this machine (localhost, 127.x, [::1]).
bool isLoopbackUrl(const std::string& url);

}  // namespace rt
