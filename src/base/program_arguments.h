#pragma once
// How the programs read their command lines (CLI11): --help and --version answer on stdout
// with exit code 0; a bad argument gives the reason and the usage on stderr and exit code 2.
// Header-only, so that the server shares it without linking the game.
#include <CLI/CLI.hpp>
#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "program_info.h"

namespace tessaly {

struct ArgumentsOutcome {
  std::optional<int> exitCode;  // set when the program ends here
  std::string out, err;         // what it prints first
};

// A command-line parser with the --version every program answers the same way.
inline void addVersionFlag(CLI::App& app) {
  app.set_version_flag("--version", program::versionText(app.get_name()), "Print the version and build and exit");
}

// `args` without the program's name, in their order.
inline ArgumentsOutcome parseArguments(CLI::App& app, std::vector<std::string> args) {
  std::reverse(args.begin(), args.end());  // CLI11 takes them last first
  try {
    app.parse(args);
    return {};
  } catch (const CLI::CallForHelp&) {
    return {0, app.help(), ""};
  } catch (const CLI::CallForAllHelp&) {
    return {0, app.help("", CLI::AppFormatMode::All), ""};
  } catch (const CLI::CallForVersion& e) {
    return {0, std::string(e.what()) + "\n", ""};
  } catch (const CLI::ParseError& e) {
    return {2, "", app.get_name() + ": " + e.what() + "\n\n" + app.help()};
  }
}

}  // namespace tessaly
