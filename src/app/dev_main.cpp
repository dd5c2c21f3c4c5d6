// tessaly-dev: the developer tools, one subcommand each (see app/dev/).
#include <iostream>

#include "app/dev/dev_commands.h"
#include "base/program_arguments.h"

int main(int argc, char** argv) {
  using namespace tessaly;
  CLI::App app{"Developer tools of " + std::string(program::kDisplayName) +
                   ". Run tessaly-dev COMMAND --help for the arguments of one command.",
               "tessaly-dev"};
  addVersionFlag(app);
  app.require_subcommand(1);
  std::vector<std::pair<CLI::App*, dev::Run>> runs;
  for (const dev::Command& c : dev::commands()) {
    CLI::App* command = app.add_subcommand(c.name, c.summary);
    runs.emplace_back(command, c.define(*command));
  }
  const ArgumentsOutcome parsed = parseArguments(app, std::vector<std::string>(argv + 1, argv + argc));
  std::cout << parsed.out;
  std::cerr << parsed.err;
  if (parsed.exitCode) return *parsed.exitCode;
  for (const auto& [command, run] : runs) {
    if (!command->parsed()) continue;
    try {
      return run();
    } catch (const std::exception& e) {
      std::cerr << "tessaly-dev " << command->get_name() << ": " << e.what() << "\n";
      return 1;
    }
  }
  return 2;  // CLI11 demands one command, so this is not reached
}
