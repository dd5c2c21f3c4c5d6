// tessaly: the game. In a window by default; headless with a driver script for checks.
#include <cstdio>
#include <fstream>
#include <iostream>

#include "base/command_line.h"
#include "base/settings.h"
#include "base/variables.h"
#include "flow/open_for_development.h"
#include "flow/process_reset.h"
#include "flow/startup.h"
#include "runtime/driver/driver.h"
#include "runtime/runtime.h"

int main(int argc, char** argv) {
  using namespace tessaly;
  std::string error;
  auto options = parseCommandLine(std::vector<std::string>(argv + 1, argv + argc), error);
  if (!options) {
    std::cerr << "tessaly: " << error << "\n"
              << "usage: tessaly [--size WxH] [--documents DIR] [--resources DIR] [--simulator] [--set KEY=VALUE]\n"
              << "       tessaly --headless --script FILE [--size WxH] [--documents DIR] ...\n";
    return 2;
  }
  std::ifstream script;
  if (options->runtime.headless) {
    script.open(options->script);
    if (!script) {
      std::cerr << "tessaly: cannot read the script " << options->script << "\n";
      return 2;
    }
  }

  try {
    resetProcess();
    rt::Runtime runtime(options->runtime);
    for (const auto& problem : settings().load(runtime.files(), options->settingOverrides)) {
      std::cerr << "tessaly: settings: " << problem << "\n";
    }
    processFlags.simulator = options->runtime.simulator;
    processFlags.automationMode = options->automation;
    processFlags.testAllVerses = options->testAllVerses;
    entry();
    if (!options->open.empty() && !openScreenForDevelopment(options->open, error)) {
      std::cerr << "tessaly: " << error << "\n";
      return 2;
    }
    if (!options->runtime.headless) return runtime.runWindowed();

    rt::Driver driver(runtime);
    const std::string failure = driver.runScript(script);
    if (!failure.empty()) {
      std::cerr << "tessaly: " << options->script << ": " << failure << "\n";
      return 1;
    }
    return 0;
  } catch (const std::exception& e) {
    std::cerr << "tessaly: " << e.what() << "\n";
    return 1;
  }
}
