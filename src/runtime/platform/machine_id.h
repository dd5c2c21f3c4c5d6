#pragma once
// The identifier a reinstall on the same machine finds again, as a phone's is. The desktop
// derives it from the machine's id (platform/machine_id.cpp); a browser has none to give
// (web/machine_id_web.cpp), so its device keeps the one it made in its own storage.
#include <string>

namespace rt {

// Empty where the platform has no such id.
std::string machineDeviceId();

}  // namespace rt
