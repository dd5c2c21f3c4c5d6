#pragma once
// The game's command line.
//   --headless            dummy video, software renderer, virtual clock (needs --script)
//   --size WxH            content size (default 540x960)
//   --documents DIR       the writable documents folder (default: the per-user data folder)
//   --resources DIR       the resources folder (default: resources/ beside the program)
//   --script FILE         headless: run the driver script
//   --simulator           behave as the development simulator
//   --automation          development: matches play themselves
//   --test-all-verses     development: passages run through without a player
//   --top-inset N         pretend a notch of N content units
//   --seed N              fixed random seed
//   --device-id ID        act as the device with this identifier (one machine as two devices)
//   --set KEY=VALUE       override a deployment setting
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tessaly {

struct LaunchOptions {
  rt::RuntimeOptions runtime;
  std::string script;
  std::vector<std::string> settingOverrides;
  bool automation = false;
  bool testAllVerses = false;
  std::string open;  // development: a screen to open after the start
};

// Parses argv; on a bad argument returns nothing and sets `error`.
std::optional<LaunchOptions> parseCommandLine(const std::vector<std::string>& args, std::string& error);

// Folders used when none is given: the per-user data folder and resources/ beside the program.
std::string defaultDocumentsFolder();
std::string defaultResourcesFolder();

}  // namespace tessaly
