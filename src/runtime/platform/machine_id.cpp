#include "runtime/platform/machine_id.h"

#include <systemd/sd-id128.h>

#include <algorithm>
#include <cctype>

namespace rt {

// The identifier a reinstall on the same machine finds again, as a phone's is: derived from the
// machine's id (/etc/machine-id) with a key of this game's, so it tells nothing of the machine
// id itself and differs from every other program's. Empty where the machine has no id.
std::string machineDeviceId() {
  // SD_ID128_MAKE's compound literal is C, not C++: the same bytes as a plain initialiser.
  constexpr sd_id128_t kTessalyApp = {
      {0x5b, 0x1e, 0x8c, 0x27, 0x4a, 0xd3, 0x4f, 0x0e, 0x9c, 0x61, 0x2a, 0xb7, 0xe0, 0x44, 0x93, 0x7d}};
  sd_id128_t id;
  if (sd_id128_get_machine_app_specific(kTessalyApp, &id) < 0) return {};
  char text[SD_ID128_UUID_STRING_MAX];
  std::string uuid = sd_id128_to_uuid_string(id, text);
  std::transform(uuid.begin(), uuid.end(), uuid.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return uuid;
}

}  // namespace rt
