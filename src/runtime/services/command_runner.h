#pragma once
// Runs a program of the user's system with an argument list (never through a shell, so no
// argument can change what is run), feeding it `input` and collecting what it prints.
#include <functional>
#include <string>
#include <vector>

namespace rt {

struct CommandResult {
  int exitCode = -1;   // -1 when the program could not be started
  std::string output;  // standard output and standard error together
};

using CommandRunner = std::function<CommandResult(const std::vector<std::string>& argv, const std::string& input)>;

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input = {});
// The full path of a program found on PATH, or "" when there is none.
std::string findOnPath(const std::string& program);

}  // namespace rt
