#pragma once
// Sign in with Apple: registration with the name and e-mail Apple gives (rt::AppleSignIn). In
// the development simulator the request is answered at once with a fixed test identity.

namespace tessaly {

// Whether this device can sign in with Apple: iOS with the service, or the simulator.
bool signInWithAppleAvailable();

// The connect screen's rule for its Sign in with Apple button: an unregistered player on iOS,
// or in the simulator on the first connect screen of the run. Ask once per connect screen
// built: in the simulator the call counts as that first showing.
bool offerSignInWithApple();

// Runs the request and takes the answer: a given name registers the player ("Apple Sign-in
// Connect Successful!"); none asks for the e-mail ("Connect"); a cancelled request only logs.
void appleSignIn();

}  // namespace tessaly
