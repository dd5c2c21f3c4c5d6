#include "economy/daily_lives.h"

#include "base/diagnostics.h"

namespace tessaly {

// Not built yet: the offers for lives and gold come with the economy.
void addLivesEveryDayIfZero() { zprint('L', "addLivesEveryDayIfZero (not built yet)"); }

}  // namespace tessaly
