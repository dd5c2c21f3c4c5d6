#pragma once
// Subcommands of tessaly-dev. Each file in this folder registers its commands with a
// static `Registrar`; dev_main.cpp dispatches on the first argument.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "runtime/runtime.h"

namespace tessaly::dev {

using Args = std::vector<std::string>;  // the arguments after the command's name

struct Command {
  std::string name;
  std::string usage;                    // one line: "verse BOOK REF [--translation T]"
  std::function<int(const Args&)> run;  // the process's exit code
};

struct Registrar {
  explicit Registrar(Command command);
};

const std::vector<Command>& commands();

// The value after `flag` ("--translation KJV"), if given.
std::optional<std::string> option(const Args& args, const std::string& flag);
bool hasFlag(const Args& args, const std::string& flag);
// The arguments that are neither flags nor flag values (flags listed in `valued` take one).
Args positional(const Args& args, const std::vector<std::string>& valued);

// A headless runtime for a tool: resources beside the executable (or --resources DIR),
// documents from --documents DIR (or a fresh temporary folder), and a fresh start of the
// game's records: V filled by initializeVariablesOnce, G with every default.
std::unique_ptr<rt::Runtime> openRuntime(const Args& args);

}  // namespace tessaly::dev
