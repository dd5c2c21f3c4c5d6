#include "screens/remove_ad.h"

#include "base/diagnostics.h"

namespace tessaly {

// Stand-in until the start-up ad screen is built: the account flows call it by name.
void removeAd() { zprint('T', "removeAd (not built yet)"); }

}  // namespace tessaly
