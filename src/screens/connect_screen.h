#pragma once
#include <string>

namespace tessaly {

// The connect screen: registration by e-mail, Facebook or Sign in with Apple, or "Later".
// `origin` names the caller, for the log.
void connectScreen(const std::string& origin = {});
// Removes the connect screen's group, if any.
void clearConnectGroup();
// A Facebook login started on the connect screen failed: its button is usable again.
void facebookLoginFailed_connect();

}  // namespace tessaly
