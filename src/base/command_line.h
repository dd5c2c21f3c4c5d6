#pragma once
// The game's command line (tessaly --help lists every flag).
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tessaly {

struct LaunchOptions {
  rt::RuntimeOptions runtime;
  std::string script;
  std::vector<std::string> settingOverrides;
  std::filesystem::path userSettings;  // the player's settings.json over the shipped one
  bool automation = false;
  bool testAllVerses = false;
  bool sizeGiven = false;  // --size: the content is laid out for this size, whatever the display
  std::string open;        // development: a screen to open after the start
  std::string golden;      // checks: a screen of the golden dumps in place of the start
};

struct CommandLine {
  std::optional<LaunchOptions> options;  // set when the game is to run
  int exitCode = 0;                      // otherwise: 0 after --help or --version, 2 after a bad argument
  std::string out, err;                  // what to print first (to stdout, to stderr)
};

// Reads the arguments after the program's name.
CommandLine parseCommandLine(const std::vector<std::string>& args);

// Folders used when none is given: the per-user save folder under the XDG data home, the
// settings file under the XDG config home, and the resources of the build tree beside the
// program or of the installed data folder.
std::filesystem::path defaultDocumentsFolder();
std::filesystem::path defaultUserSettingsFile();
std::filesystem::path defaultResourcesFolder();

}  // namespace tessaly
