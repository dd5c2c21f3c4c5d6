#include "runtime/platform/machine_id.h"

namespace rt {

// A page learns nothing of the machine: the device keeps the identifier it made in the
// browser's storage, which a reinstall (clearing the site's data) starts anew.
std::string machineDeviceId() { return {}; }

}  // namespace rt
