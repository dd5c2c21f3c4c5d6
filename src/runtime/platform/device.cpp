#include "runtime/platform/device.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

#include "runtime/core/files.h"
#include "runtime/platform/machine_id.h"

namespace rt {

const char* systemEventName(SystemEventType t) {
  switch (t) {
    case SystemEventType::Start: return "applicationStart";
    case SystemEventType::Suspend: return "applicationSuspend";
    case SystemEventType::Resume: return "applicationResume";
    case SystemEventType::Exit: return "applicationExit";
    case SystemEventType::Open: return "applicationOpen";
  }
  return "?";
}

namespace {

std::string lower(std::string s) {
  std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return s;
}

std::string firstLine(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (!in || !std::getline(in, line)) return {};
  while (!line.empty() && std::isspace(static_cast<unsigned char>(line.back()))) line.pop_back();
  return line;
}

std::string platformName() {
  const std::string p = lower(SDL_GetPlatform());
  if (p == "mac os x") return "macos";
  return p;
}

// A random version-4 UUID, made once per installation.
std::string newDeviceId() {
  std::random_device rd;
  std::uniform_int_distribution<int> nibble(0, 15);
  std::string id = "xxxxxxxx-xxxx-4xxx-yxxx-xxxxxxxxxxxx";
  for (char& c : id) {
    if (c == 'x' || c == 'y') {
      int v = nibble(rd);
      if (c == 'y') v = (v & 0x3) | 0x8;
      c = "0123456789ABCDEF"[v];
    }
  }
  return id;
}

void readLocale(DeviceDetails& d) {
  d.localeLanguage = "en";
  d.localeCountry = "US";
  if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
    if (locales[0].language) {
      d.localeLanguage = locales[0].language;
      d.localeCountry = locales[0].country ? locales[0].country : "";
    }
    SDL_free(locales);
  }
}

}  // namespace

Device::Device(const std::string& idFile, bool simulator, float topInset) {
  utsname u{};
  uname(&u);
  details_.platform = platformName();
  details_.platformVersion = u.release;
  details_.architecture = u.machine;
  details_.manufacturer = firstLine("/sys/class/dmi/id/sys_vendor");
  details_.model = firstLine("/sys/class/dmi/id/product_name");
  if (details_.manufacturer.empty()) details_.manufacturer = "unknown";
  if (details_.model.empty()) details_.model = "unknown";
  readLocale(details_);
  details_.targetStore = "none";
  details_.environment = simulator ? "simulator" : "device";
  details_.topInset = topInset;

  // An identifier kept by an earlier version stays, so its server record and progress stay
  // this device's; new installations take the machine's.
  auto stored = readWholeFile(idFile);
  if (stored && stored->size() >= 36) {
    details_.deviceID = stored->substr(0, 36);
    return;
  }
  details_.deviceID = machineDeviceId();
  const bool fromMachine = !details_.deviceID.empty();
  if (!fromMachine) details_.deviceID = newDeviceId();
  if (const std::string problem = writeWholeFileAtomic(idFile, details_.deviceID); !problem.empty() && !fromMachine) {
    std::fprintf(stderr, "tessaly: the device identifier cannot be kept (%s); this start counts as a new device\n",
                 problem.c_str());
  }
}

void Device::setKeepAwake(bool on) {
  keepAwake_ = on;
  if (on)
    SDL_DisableScreenSaver();
  else
    SDL_EnableScreenSaver();
}

MemoryFigures Device::memory() const {
  MemoryFigures m;
  std::ifstream statm("/proc/self/statm");
  long pages = 0, resident = 0;
  if (statm >> pages >> resident)
    m.processKB = static_cast<double>(resident) * static_cast<double>(sysconf(_SC_PAGESIZE)) / 1024.0;
  if (textureKB) m.textureKB = textureKB();
  return m;
}

}  // namespace rt
