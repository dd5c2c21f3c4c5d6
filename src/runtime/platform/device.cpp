#include "runtime/platform/device.h"

#include <SDL.h>
#include <sys/utsname.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <sstream>
#include <string_view>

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

// The identifier's own shape, as this game has always written it: a UUID, 8-4-4-4-12 hex digits.
bool isDeviceIdShape(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const bool dash = i == 8 || i == 13 || i == 18 || i == 23;
    if (dash ? text[i] != '-' : !std::isxdigit(static_cast<unsigned char>(text[i]))) return false;
  }
  return true;
}

// The identifier kept in the file (a line break after it is allowed), or nothing.
std::optional<std::string> keptDeviceId(const std::string& path) {
  const auto text = readWholeFile(path);
  if (!text) return std::nullopt;
  std::string_view id = *text;
  while (!id.empty() && (id.back() == '\n' || id.back() == '\r' || id.back() == ' ')) id.remove_suffix(1);
  if (!isDeviceIdShape(id)) return std::nullopt;
  return std::string(id);
}

std::string utcStamp() {
  const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
  std::tm utc{};
  gmtime_r(&now, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y%m%d-%H%M%S", &utc);
  return text;
}

// Writes the new identifier in place of what the file held, which is kept beside it; what cannot
// be kept is left where it is.
void replaceUnreadableId(const std::string& idFile, const std::string& id) {
  const auto keptAs = unusedNameBeside(idFile, "unreadable-" + utcStamp());
  const std::string problem = keptAs ? replaceFileKeepingOld(idFile, *keptAs, id) : "too many kept copies";
  if (problem.empty()) {
    std::fprintf(stderr, "tessaly: %s holds no device identifier; it is kept as %s and this device is now %s\n",
                 idFile.c_str(), keptAs->filename().c_str(), id.c_str());
  } else {
    std::fprintf(stderr, "tessaly: %s holds no device identifier and is left as it is (%s); this start is %s\n",
                 idFile.c_str(), problem.c_str(), id.c_str());
  }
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
  // this device's; new installations take the machine's. Anything else in the file is not an
  // identifier: taken as one, 36 zero bytes made a new device, and bytes that are not UTF-8 had
  // every statement refused.
  if (auto kept = keptDeviceId(idFile)) {
    details_.deviceID = std::move(*kept);
    return;
  }
  details_.deviceID = machineDeviceId();
  const bool fromMachine = !details_.deviceID.empty();
  if (!fromMachine) details_.deviceID = newDeviceId();
  std::error_code ec;
  if (std::filesystem::exists(std::filesystem::symlink_status(idFile, ec))) {
    replaceUnreadableId(idFile, details_.deviceID);
  } else if (const std::string problem = writeWholeFileAtomic(idFile, details_.deviceID);
             !problem.empty() && !fromMachine) {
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
