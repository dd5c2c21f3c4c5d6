/*
 * Collects the subcommands of the developer tool and opens the game runtime they work on. Commands
 * add themselves through static Registrar objects, and commands() hands out the collected list
 * sorted by name. The option helpers bind the command line to a Folders, which must outlive the
 * parsing and is then passed to openRuntime. That function settles and locks the documents folder
 * before it resets the process, builds the runtime, loads the settings and fills the game's
 * records.
 */
#include "app/dev/dev_commands.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <iostream>
#include <stdexcept>

#include "base/command_line.h"
#include "base/settings.h"
#include "flow/initialize_variables.h"
#include "flow/process_reset.h"
#include "runtime/platform/folder_lock.h"
#include "state/gamer_fields.h"

namespace tessaly::dev {

namespace {
std::vector<Command>& registry() {
  // Registrars in different source files run in no fixed order before main, so the list is built
  // on first use; a plain global might not exist yet when the first one adds to it.
  static std::vector<Command> commands;
  return commands;
}
}  // namespace

Registrar::Registrar(Command command) { registry().push_back(std::move(command)); }

const std::vector<Command>& commands() {
  auto& all = registry();
  // Sorts the registry itself, because registration order depends on how the files were linked.
  std::sort(all.begin(), all.end(), [](const Command& a, const Command& b) { return a.name < b.name; });
  return all;
}

void addResourcesOption(CLI::App& command, Folders& folders) {
  command.add_option("--resources", folders.resources, "The resources folder (default: the game's own)")
      ->type_name("DIR");
}

void addFolderOptions(CLI::App& command, Folders& folders, bool documentsRequired) {
  addResourcesOption(command, folders);
  auto* documents = command
                        .add_option("--documents", folders.documents,
                                    documentsRequired ? "The documents folder to work on"
                                                      : "The documents folder (default: a fresh one, removed at exit)")
                        ->type_name("DIR");
  if (documentsRequired) documents->required();
}

std::unique_ptr<rt::Runtime> openRuntime(const Folders& folders) {
  rt::RuntimeOptions o;
  o.headless = true;
  o.resources = folders.resources.empty() ? defaultResourcesFolder() : std::filesystem::path(folders.resources);
  if (!folders.documents.empty()) {
    o.documents = folders.documents;
    // Held until the tool exits, as the game holds its own: a tool and a game writing the same
    // saves would overwrite each other's.
    static std::unique_ptr<const rt::FolderLock> held;
    held = std::make_unique<const rt::FolderLock>(o.documents);
    // Refused before the runtime is built, so nothing here has touched the other copy's saves. A
    // lock that is merely unavailable gives a warning and the tool goes on.
    if (held->state() == rt::FolderLock::State::HeldElsewhere) {
      throw std::runtime_error("the game is already running on the saves in " + o.documents.string() +
                               "; close it first");
    }
    if (held->state() == rt::FolderLock::State::Unavailable) {
      std::cerr << "tessaly-dev: " << held->problem() << "; nothing keeps the game off these saves\n";
    }
  } else {
    // A throw-away documents folder, removed when the tool exits.
    static std::filesystem::path scratch;
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    scratch = std::filesystem::temp_directory_path() / ("tessaly-dev-" + std::to_string(stamp));
    // atexit takes a plain function, so the lambda can capture nothing and scratch has to be
    // static. As scratch is constructed before this registration, it is destroyed only after the
    // handler has run.
    std::atexit([] {
      std::error_code ec;
      std::filesystem::remove_all(scratch, ec);
    });
    o.documents = scratch;
  }
  resetProcess();
  auto runtime = std::make_unique<rt::Runtime>(o);
  // Needs the runtime for its resources folder. Problems are printed but do not stop a tool,
  // whereas the game refuses to start on them.
  for (const auto& problem : settings().load(runtime->files().resources(), {}, {})) {
    std::cerr << "tessaly-dev: settings: " << problem << "\n";
  }
  initializeVariablesOnce();
  setUnsetGamerVariables();
  return runtime;
}

}  // namespace tessaly::dev
