#include "online/location.h"

#include "frame/diagnostics.h"

namespace tessaly {

// Not built yet: the address and location look-up comes with the online accounts.
void getIPandCountry() { zprint('W', "getIPandCountry (not built yet)"); }

}  // namespace tessaly
