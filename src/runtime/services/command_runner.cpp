/*
 * Runs a child process over two pipes and blocks the caller until it ends. The parent sends the
 * input, closes that pipe so the child meets end of file, drains the output, and only then
 * collects the exit status. findOnPath works separately, looking a program up without starting it.
 */
#include "runtime/services/command_runner.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <sstream>

extern char** environ;

namespace rt {

namespace {

struct Pipe {
  int fd[2] = {-1, -1};
  bool open() { return pipe(fd) == 0; }
  // A closed end is set to -1, so the destructor can follow explicit closes without releasing a
  // descriptor twice.
  void close(int end) {
    if (fd[end] >= 0) ::close(fd[end]);
    fd[end] = -1;
  }
  ~Pipe() {
    close(0);
    close(1);
  }
};

}  // namespace

CommandResult runCommand(const std::vector<std::string>& argv, const std::string& input) {
  CommandResult result;
  if (argv.empty()) return result;
  Pipe in, out;
  if (!in.open() || !out.open()) return result;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in.fd[0], STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, out.fd[1], STDERR_FILENO);
  // If the child kept the write end of its own input, it would never read end of file.
  posix_spawn_file_actions_addclose(&actions, in.fd[1]);
  posix_spawn_file_actions_addclose(&actions, out.fd[0]);
  std::vector<char*> args;
  for (const auto& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  in.close(0);
  // The parent gives up its write end too; otherwise the read loop below would never get 0.
  out.close(1);
  if (spawned != 0) return result;
  // The inputs are a few hundred bytes at most, well inside a pipe's buffer.
  if (!input.empty()) (void)!write(in.fd[1], input.data(), input.size());
  in.close(1);
  char buffer[512];
  for (ssize_t n; (n = read(out.fd[0], buffer, sizeof buffer)) != 0;) {
    if (n < 0) {
      if (errno == EINTR) continue;
      break;
    }
    result.output.append(buffer, static_cast<std::size_t>(n));
  }
  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  // A child ended by a signal gives -1, like one that never started.
  result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return result;
}

std::string findOnPath(const std::string& program) {
  const char* path = std::getenv("PATH");
  if (!path) return "";
  std::stringstream folders(path);
  for (std::string folder; std::getline(folders, folder, ':');) {
    // Empty entries are skipped: "/a::/b" tries only /a and /b.
    if (folder.empty()) continue;
    const std::filesystem::path candidate = std::filesystem::path(folder) / program;
    if (access(candidate.c_str(), X_OK) == 0) return candidate.string();
  }
  return "";
}

}  // namespace rt
