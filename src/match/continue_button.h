#pragma once
// The continue button: the one round button at the bottom centre with which the player leaves
// the intro, the tutorial, a bolted passage, the Bible reading and both progress screens. What
// it does depends on the screen it stands on.
#include <string>

#include "base/display_refs.h"

namespace tessaly {

// Puts the button on `screen` (nothing when that group has gone); `name` is for the log.
void displayAndManageContinueButton(const std::string& name, const GroupRef& screen);

// Where the top of the button will be, so that what stands above it can end there.
float continueButtonTop();

}  // namespace tessaly
