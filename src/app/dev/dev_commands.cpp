/*
 * Keeps the list of developer commands and prepares the runtime they work in. Registrar objects
 * add to the list, and commands() hands it out sorted by name. openRuntime reads its folders
 * through option(), resets the process, builds the runtime, loads the settings through that
 * runtime's files and fills the game's variables last.
 */
#include "app/dev/dev_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>

#include "base/command_line.h"
#include "base/settings.h"
#include "base/variables.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "state/gamer_fields.h"

namespace tessaly::dev {

namespace {
// A function-local static is built on first use, so a Registrar in any file can add to it during
// static initialization, whatever the order of the files.
std::vector<Command>& registry() {
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

Registrar::Registrar(Command command) { registry().push_back(std::move(command)); }

const std::vector<Command>& commands() {
  auto& all = registry();
  std::sort(all.begin(), all.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  return all;
}

std::optional<std::string> option(const Args& args, const std::string& flag) {
  // Stops one short of the end, so a flag given last, without a value, counts as absent.
  for (std::size_t i = 0; i + 1 < args.size(); ++i) {
    if (args[i] == flag) return args[i + 1];
  }
  return std::nullopt;
}

bool hasFlag(const Args& args, const std::string& flag) {
  return std::find(args.begin(), args.end(), flag) != args.end();
}

Args positional(const Args& args, const std::vector<std::string>& valued) {
  Args out;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (std::find(valued.begin(), valued.end(), args[i]) != valued.end()) {
      // Steps over the flag's value: with "--translation" in valued, "43 --translation KJV 3:16"
      // gives 43 and 3:16.
      ++i;
    } else if (!args[i].starts_with("--")) {
      out.push_back(args[i]);
    }
  }
  return out;
}

std::unique_ptr<rt::Runtime> openRuntime(const Args& args) {
  rt::RuntimeOptions o;
  o.headless = true;
  o.resources = option(args, "--resources").value_or(defaultResourcesFolder());
  if (auto documents = option(args, "--documents")) {
    o.documents = *documents;
  } else {
    // A throw-away documents folder, removed when the tool exits.
    static std::filesystem::path scratch;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    scratch = std::filesystem::temp_directory_path() / ("tessaly-dev-" + std::to_string(stamp));
    // atexit takes a plain function, so the lambda can't capture and the path has to be static.
    // The error_code overload keeps a failed removal from throwing during exit.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch, ec);
    });
    o.documents = scratch;
  }
  resetProcess();
  auto runtime = std::make_unique<rt::Runtime>(o);
  for (const auto& problem : settings().load(runtime->files(), {}))
    std::cerr << "tessaly-dev: settings: " << problem << "\n";
  initializeVariablesOnce();
  setUnsetGamerVariables();
  return runtime;
}

}  // namespace tessaly::dev
