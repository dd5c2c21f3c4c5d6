// tessaly-dev: the developer tools, one subcommand each (see app/dev/).
#include <iostream>

#include "app/dev/dev_commands.h"

int main(int argc, char** argv) {
  using namespace tessaly::dev;
  const std::string name = argc > 1 ? argv[1] : "";
  for (const Command& c : commands()) {
    if (c.name != name) continue;
    try {
      // A match with a registered name means that argc is at least 2, so argv + 2 is at most the
      // end of the array. A command without arguments gets an empty list.
      return c.run(Args(argv + 2, argv + argc));
    } catch (const std::exception& e) {
      std::cerr << "tessaly-dev " << name << ": " << e.what() << "\n";
      return 1;
    }
  }
  if (!name.empty() && name != "help" && name != "--help")
    std::cerr << "tessaly-dev: unknown command \"" << name << "\"\n";
  std::cerr << "usage: tessaly-dev COMMAND [ARGS]\n";
  for (const Command& c : commands()) std::cerr << "  tessaly-dev " << c.usage << "\n";
  // Asking for help, or giving no command, is a success; an unknown command gives 2.
  return name.empty() || name == "help" || name == "--help" ? 0 : 2;
}
