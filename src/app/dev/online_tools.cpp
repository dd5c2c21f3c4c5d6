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
int statement(const Args& args) {
  const Args names = positional(args, {"--documents", "--resources"});
  if (names.size() != 1) {
    std::cerr << "usage: tessaly-dev statement COMMAND [--documents DIR]\n";
    return 2;
  }
  const auto runtime = openRuntime(args);
  if (std::filesystem::exists(runtime->files().documents() / kGameFile)) {
    loadGame();
    setUnsetGamerVariables();
  }
  const auto position = findDBCommand(names[0]);
  if (!position) {
    std::cerr << "tessaly-dev statement: no command named \"" << names[0] << "\"\n";
    return 2;
  }
  if (dbCommandAt(*position).needsRecord && G.DB_id.text() == "0") {
    std::cerr << "tessaly-dev statement: " << names[0] << " is not sent while the record has no DB_id\n";
    return 1;
  }
  const auto request = buildDBRequest(*position);
  if (!request) {
    std::cerr << "tessaly-dev statement: " << names[0] << " cannot be built (see the settings)\n";
    return 1;
  }
  std::cout << "command:   " << names[0] << " (position " << *position << ")\n"
            << "statement: " << request->text << "\n"
            << "endpoint:  " << request->endpoint << "\n"
            << "query:     " << request->query << "\n"
            << "checksum:  " << request->checksum << "\n";
  return 0;
}

const Registrar registrar({"statement", "statement COMMAND [--documents DIR]", statement});

}  // namespace
}  // namespace tessaly::dev
