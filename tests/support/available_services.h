#pragma once
// A device that has the store and Facebook, for tests of screens that offer them only where
// they work: the scripted store, connected and able to sell, and the scripted Facebook SDK,
// started. The desktop's own services report themselves unavailable.
#include "runtime/runtime.h"
#include "runtime/services/facebook.h"
#include "runtime/services/store.h"

namespace tessaly::testing {

// Puts the scripted store in place, connected as the start connects it.
rt::FakeStore& useSellingStore(rt::Runtime& app);
// Puts the scripted Facebook SDK in place and starts it.
rt::FakeFacebook& useFacebook(rt::Runtime& app);

}  // namespace tessaly::testing
