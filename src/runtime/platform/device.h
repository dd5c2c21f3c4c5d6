#pragma once
// The device and the system: details about the machine, the system services that a phone
// has and a desktop mostly lacks (keep-awake, status bar, badge), system events and the
// memory figures for the diagnostics.
#include <functional>
#include <optional>
#include <string>

namespace rt {

struct DeviceDetails {
  std::string platform;  // lower case: "linux", "windows", "macos", "android", "ios"
  std::string platformVersion;
  std::string manufacturer;
  std::string model;
  std::string localeCountry;    // "US"
  std::string localeLanguage;   // "en"
  std::string deviceID;         // stable for the installation
  std::string architecture;     // "x86_64"
  std::string targetStore;      // "none" on the desktop
  std::string environment;      // "device", or "simulator" for the development simulator
  float topInset = 0;           // top safe-area inset in content units (a notch)
  std::string androidApiLevel;  // Android only
};

// A notification the system started the program with (the player tapped it).
struct LaunchNotification {
  std::string kind;  // "local" or "remote"
  int badge = 0;
  std::string text;
};

enum class SystemEventType { Start, Suspend, Resume, Exit, Open };
const char* systemEventName(SystemEventType t);

struct SystemEvent {
  SystemEventType type = SystemEventType::Start;
};

struct MemoryFigures {
  double processKB = 0;  // resident memory of the process
  double textureKB = 0;  // memory held by textures
};

class Device {
 public:
  // Reads the details once; the identifier is kept in `idFile` (created on first use).
  Device(const std::string& idFile, bool simulator, float topInset);

  const DeviceDetails& details() const { return details_; }
  DeviceDetails& details() { return details_; }

  void setKeepAwake(bool on);
  bool keepAwake() const { return keepAwake_; }
  void setStatusBarHidden(bool hidden) { statusBarHidden_ = hidden; }
  bool statusBarHidden() const { return statusBarHidden_; }
  void setBadge(int n) { badge_ = n; }
  int badge() const { return badge_; }

  // The notification the program was started with, if any; the same for the whole run.
  std::optional<LaunchNotification> launchNotification;

  std::function<void(const SystemEvent&)> onSystemEvent;
  std::function<void()> onLowMemory;
  void post(SystemEventType type) {
    if (onSystemEvent) onSystemEvent(SystemEvent{type});
  }
  void postLowMemory() {
    if (onLowMemory) onLowMemory();
  }

  // Texture memory is reported by the renderer.
  std::function<double()> textureKB;
  MemoryFigures memory() const;

 private:
  DeviceDetails details_;
  bool keepAwake_ = false;
  bool statusBarHidden_ = false;
  int badge_ = 0;
};

}  // namespace rt
