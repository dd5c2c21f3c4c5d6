#pragma once
// Subcommands of tessaly-dev. Each file in this folder registers its commands with a
// static `Registrar`; dev_main.cpp reads the command line (CLI11) and runs the one named.
#include <CLI/CLI.hpp>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tessaly::dev {

using Run = std::function<int()>;  // the process's exit code

struct Command {
  std::string name;
  std::string summary;  // one line for tessaly-dev --help
  // Declares the command's arguments on its own parser and returns what runs it once they are read.
  std::function<Run(CLI::App&)> define;
};

struct Registrar {
  explicit Registrar(Command command);
};

const std::vector<Command>& commands();

struct Folders {
  std::string resources;  // default: beside the program, else the installed resources
  std::string documents;  // default: a fresh temporary folder, removed at exit
};
// Adds --resources DIR and --documents DIR (required when `documentsRequired`).
void addFolderOptions(CLI::App& command, Folders& folders, bool documentsRequired = false);
// Adds --resources DIR alone.
void addResourcesOption(CLI::App& command, Folders& folders);

// A headless runtime for a tool on these folders, and a fresh start of the game's records:
// V filled by initializeVariablesOnce, G with every default.
std::unique_ptr<rt::Runtime> openRuntime(const Folders& folders);

}  // namespace tessaly::dev
