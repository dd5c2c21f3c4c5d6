#pragma once

namespace tessaly {

// The connect screen: registration by e-mail, Facebook or Sign in with Apple.
void connectScreen();

}  // namespace tessaly
