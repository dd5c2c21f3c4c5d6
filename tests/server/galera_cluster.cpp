/*
 * Runs the cluster script as a child process and talks to it in lines of text over two pipes:
 * commands go to its standard input, and its output and error messages come back on one
 * descriptor. The constructor reads lines until the script reports that it is ready, gathering
 * sockets and ports on the way. Later commands write one line and read on until a matching answer
 * or a failure arrives. Reading goes through one function, which keeps unfinished text between
 * calls and adds each finished line to the transcript. Closing the script's input tells it to
 * stop, and the destructor then reads its remaining output before waiting for it.
 */
#include "server/galera_cluster.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <sstream>

extern char** environ;

namespace tessaly::testing {

namespace {

// What scripts/cluster exits with when the machine lacks a package the cluster needs.
constexpr int kCannotRunHere = 77;
constexpr int kStartSeconds = 180;

}  // namespace

GaleraCluster::GaleraCluster(const std::vector<std::string>& serverSettings) {
  int in[2], out[2];
  if (pipe(in) != 0 || pipe(out) != 0) {
    problem_ = "no pipes";
    return;
  }
  std::vector<std::string> args{"/usr/bin/env", "bash",    TESSALY_SERVER_SOURCE "/../scripts/cluster",
                                "--control",    "--build", TESSALY_BINARY_DIR};
  for (const auto& s : serverSettings) args.insert(args.end(), {"--set", s});
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, in[0], 0);
  posix_spawn_file_actions_adddup2(&actions, out[1], 1);
  posix_spawn_file_actions_adddup2(&actions, out[1], 2);
  // The child must not keep its copy of in[1]: with a write end of its own input open, it would
  // not see the end of input when this process closes or dies.
  for (const int fd : {in[0], in[1], out[0], out[1]}) posix_spawn_file_actions_addclose(&actions, fd);
  std::vector<char*> argv;
  for (auto& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = -1;
  const int failed = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  // With out[1] still open here, read() would not report the end of the output once the script has
  // exited.
  close(in[0]);
  close(out[1]);
  toScript_ = in[1];
  fromScript_ = out[0];
  if (failed) {
    problem_ = "cannot start scripts/cluster";
    return;
  }
  pid_ = pid;
  // Writing to a script that has exited then fails and command() returns false, where the signal
  // would end the whole test program. The setting holds for the entire process.
  signal(SIGPIPE, SIG_IGN);
  std::string line;
  // The limit is for one line, not for the whole start: it begins anew with every line read.
  while (readLine(line, kStartSeconds)) {
    std::istringstream words(line);
    std::string kind;
    int index = 0;
    words >> kind >> index;
    if (kind == "node") {
      std::string address, socket;
      words >> address >> socket;
      sockets_.push_back(socket);
    } else if (kind == "server") {
      const std::string url = line.substr(line.rfind(' ') + 1);
      serverPorts_.push_back(std::stoi(url.substr(url.rfind(':') + 1)));
    } else if (line == "ready") {
      started_ = sockets_.size() == 3 && serverPorts_.size() == 2;
      if (!started_) problem_ = "scripts/cluster did not name its nodes and servers:\n" + transcript_;
      return;
    }
  }
  int status = 0;
  if (waitpid(pid_, &status, 0) == pid_) {
    // Already reaped, so the destructor must not wait for this process again.
    pid_ = -1;
    unavailable_ = WIFEXITED(status) && WEXITSTATUS(status) == kCannotRunHere;
  }
  problem_ = "scripts/cluster did not start the cluster:\n" + transcript_;
}

GaleraCluster::~GaleraCluster() {
  if (toScript_ >= 0) close(toScript_);  // the end of its input: the script stops everything
  if (pid_ > 0) {
    std::string line;
    while (readLine(line, 120)) {
    }
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (fromScript_ >= 0) close(fromScript_);
}

bool GaleraCluster::readLine(std::string& line, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  for (;;) {
    // One read may bring several lines or part of one; the rest stays in pending_ for the next
    // call.
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      transcript_ += line + "\n";
      return true;
    }
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd ready{fromScript_, POLLIN, 0};
    if (poll(&ready, 1, static_cast<int>(left.count())) <= 0) continue;
    char buffer[4096];
    const ssize_t got = read(fromScript_, buffer, sizeof buffer);
    if (got <= 0) return false;
    pending_.append(buffer, static_cast<std::size_t>(got));
  }
}

bool GaleraCluster::command(const std::string& line, const std::string& answerPrefix, int seconds) {
  const std::string text = line + "\n";
  if (write(toScript_, text.data(), text.size()) != static_cast<ssize_t>(text.size())) return false;
  std::string answer;
  while (readLine(answer, seconds)) {
    if (answer.starts_with(answerPrefix)) return true;
    if (answer.starts_with("failed ")) return false;
  }
  return false;
}

bool GaleraCluster::killNode(int node) {
  return command("kill " + std::to_string(node), "killed " + std::to_string(node), 30);
}

bool GaleraCluster::startNode(int node) {
  return command("start " + std::to_string(node), "synced " + std::to_string(node), 120);
}

}  // namespace tessaly::testing
