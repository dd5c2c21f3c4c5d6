// Developer tools of the server protocol.
#include <filesystem>
#include <iostream>

#include "app/dev/dev_commands.h"
#include "online/db_commands.h"
#include "online/db_request.h"
#include "state/gamer_fields.h"
#include "state/gamer_record.h"
#include "state/saved_files.h"

namespace tessaly::dev {
namespace {

// Shows what accessDB would send for a command from the saved record, without sending it or
// changing anything (no send-time effects, no file written).
int statement(const std::string& name, const Folders& folders) {
  const auto runtime = openRuntime(folders);
  // A fresh temporary folder holds no game file, and then the defaults set by openRuntime stand.
  // After a load the defaults are applied again, this time to the loaded record.
  if (std::filesystem::exists(runtime->files().documents() / kGameFile)) {
    loadGame();
    setUnsetGamerVariables();
  }
  // An unknown name ends with exit code 2. A known command that can't be shown in the present
  // state ends with 1, so a script can tell the two apart.
  const auto position = findDBCommand(name);
  if (!position) {
    std::cerr << "tessaly-dev statement: no command named \"" << name << "\"\n";
    return 2;
  }
  // DB_id is compared as text, and "0" stands for no id yet. The test comes before the request is
  // built, so the message names this reason and not the settings.
  if (dbCommandAt(*position).needsRecord && G.DB_id.text() == "0") {
    std::cerr << "tessaly-dev statement: " << name << " is not sent while the record has no DB_id\n";
    return 1;
  }
  // An empty result means that no request could be made from the present record and settings. Past
  // this check the fields are only printed.
  const auto request = buildDBRequest(*position);
  if (!request) {
    std::cerr << "tessaly-dev statement: " << name << " cannot be built (see the settings)\n";
    return 1;
  }
  std::cout << "command:   " << name << " (position " << *position << ")\n"
            << "statement: " << request->text << "\n"
            << "endpoint:  " << request->endpoint << "\n"
            << "query:     " << request->query << "\n"
            << "checksum:  " << request->checksum << "\n";
  return 0;
}

Run defineStatement(CLI::App& command) {
  struct Options {
    std::string name;
    Folders folders;
  };
  auto o = std::make_shared<Options>();
  command.add_option("COMMAND", o->name, "The database command, e.g. getDB_id")->required();
  addFolderOptions(command, o->folders);
  // Copies the shared pointer, so the name and folders filled in by the parser are still there
  // when the command runs.
  return [o] { return statement(o->name, o->folders); };
}

const Registrar registrar({"statement", "Show what the game would send for a database command, sending nothing",
                           defineStatement});

}  // namespace
}  // namespace tessaly::dev
