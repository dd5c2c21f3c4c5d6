/*
 * Opens the target's store page through the native layer, refusing an empty address.
 */
#include "runtime/services/rate_dialog.h"

#include "runtime/native/native.h"

namespace rt {

bool DesktopRateDialog::open(const RateTarget& target) {
  if (target.storePage.empty()) return false;
  return native_.openURL(target.storePage);
}

}  // namespace rt
